#pragma once
// Every component type that a scene file can name: how to make one, its fields and its public
// handlers. Each class declares these once, beside the class:
//
//   void GameManager::describe(TypeBuilder<GameManager>& t) {
//       t.field("blood_create_prefabs", &GameManager::blood_create_prefabs);
//       t.handler("Victory", &GameManager::Victory);
//   }
//   TR_REGISTER(GameManager)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/data/Codec.h"
#include "platform/data/DataError.h"

namespace tr {

struct FieldInfo {
    std::string name;
    std::string label;
    std::function<bool(Component&, const Json&, const LoadContext&, std::string&)> read;
};

/// A handler with its arguments already read from the file.
using BoundCall = std::function<void(Component&)>;

struct HandlerInfo {
    std::string name;
    std::size_t arity = 0;
    std::function<bool(const Json& args, const LoadContext&, BoundCall&, std::string&)> bind;
};

struct TypeInfo {
    std::string name;
    bool behaviour = false;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    const FieldInfo* field(std::string_view n) const;
    const HandlerInfo* handler(std::string_view n) const;
};

/// A section of a scene file outside the entity tree ("physics").
using SceneSection = std::function<void(Scene&, const Json&, const LoadContext&)>;

/// A rule a whole built scene must keep, run by `trapride --check` after the scene loaded: the
/// game knows what its levels need, the engine does not. `file` is the scene's file
/// ("scenes/World1_Level2.json"); problems go to `errors` like any other data error.
using SceneCheck = std::function<void(const Scene&, const std::string& file, DataErrors& errors)>;

class Registry {
public:
    static Registry& get();
    void add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;
    void addSection(const std::string& key, SceneSection s) { sections_[key] = std::move(s); }
    const SceneSection* section(const std::string& key) const;
    void addSceneCheck(SceneCheck c) { sceneChecks_.push_back(std::move(c)); }
    const std::vector<SceneCheck>& sceneChecks() const { return sceneChecks_; }

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, SceneSection> sections_;
    std::vector<SceneCheck> sceneChecks_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(const char* name, F T::*member) {
        info_.fields.push_back({name, Codec<F>::label(),
                                [member](Component& c, const Json& j, const LoadContext& ctx, std::string& err) {
                                    return Codec<F>::read(j, static_cast<T&>(c).*member, ctx, err);
                                }});
        return *this;
    }

    /// A field with its own reader (for values that are not plain members).
    TypeBuilder& fieldWith(const char* name, const char* label,
                           std::function<bool(T&, const Json&, const LoadContext&, std::string&)> read) {
        info_.fields.push_back({name, label, [read](Component& c, const Json& j, const LoadContext& ctx,
                                                     std::string& err) { return read(static_cast<T&>(c), j, ctx, err); }});
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& handler(const char* name, R (T::*fn)(A...)) {
        HandlerInfo h;
        h.name = name;
        h.arity = sizeof...(A);
        h.bind = [fn](const Json& args, const LoadContext& ctx, BoundCall& out, std::string& err) {
            return bindCall<R, A...>(fn, args, ctx, out, err, std::index_sequence_for<A...>{});
        };
        info_.handlers.push_back(std::move(h));
        return *this;
    }

private:
    template <class R, class... A, std::size_t... I>
    static bool bindCall(R (T::*fn)(A...), const Json& args, const LoadContext& ctx, BoundCall& out,
                         std::string& err, std::index_sequence<I...>) {
        if (!args.is_array() || args.size() != sizeof...(A)) {
            err = "takes " + std::to_string(sizeof...(A)) + " argument(s)";
            return false;
        }
        auto values = std::make_shared<std::tuple<std::decay_t<A>...>>();
        bool ok = true;
        (
            [&] {
                if (!ok) return;
                std::string e;
                if (!Codec<std::decay_t<A>>::read(args[I], std::get<I>(*values), ctx, e)) {
                    err = "argument " + std::to_string(I + 1) + ": " +
                          (e.empty() ? std::string("expected ") + Codec<std::decay_t<A>>::label() : e);
                    ok = false;
                }
            }(),
            ...);
        if (!ok) return false;
        out = [fn, values](Component& c) {
            (void)values;
            (static_cast<T&>(c).*fn)(std::get<I>(*values)...);
        };
        return true;
    }
    TypeInfo& info_;
};

template <class T>
bool registerType(const char* name) {
    TypeInfo info;
    info.name = name;
    info.behaviour = std::is_base_of_v<Behaviour, T>;
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> b(info);
    T::describe(b);
    Registry::get().add(std::move(info));
    return true;
}

#define TR_REGISTER(T)                                                                                 \
    namespace {                                                                                        \
    [[maybe_unused]] const bool registered_##T = ::tr::registerType<T>(#T);                            \
    }

} // namespace tr
