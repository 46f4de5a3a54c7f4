#pragma once
// Every component type that a scene file can name: how to make one, its fields and its public
// handlers. Each class describes these once, beside the class:
//
//   void GameManager::describe(TypeBuilder<GameManager>& t) {
//       t.field("blood_create_prefabs", &GameManager::blood_create_prefabs);
//       t.handler("Victory", &GameManager::Victory);
//   }
//
// and its folder's registration function names it, one line per class:
//
//   registerType<GameManager>(r, "GameManager");
//
// Registration is explicit and happens once at start, so that a name given twice is an error
// there rather than one class silently replacing another.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/DataError.h"
#include "platform/data/Codec.h"

namespace tr {

struct FieldInfo {
    std::string name;
    std::string label;
    std::function<bool(Component&, const FieldValue&, const LoadContext&, std::string&)> read;
};

/// A handler with its arguments already read from the file.
using BoundCall = std::function<void(Component&)>;

struct HandlerInfo {
    std::string name;
    std::size_t arity = 0;
    std::function<bool(const FieldValue& args, const LoadContext&, BoundCall&, std::string&)> bind;
};

struct TypeInfo {
    std::string name;
    bool behaviour = false;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    /// Rules across fields that one field's reader cannot see (a list as long as its partner),
    /// run once the whole tree is read and attached; an empty answer means fine.
    std::vector<std::function<std::string(const Component&)>> checks;
    const FieldInfo* field(std::string_view n) const;
    const HandlerInfo* handler(std::string_view n) const;
};

/// A section of a scene file outside the entity tree ("physics").
using SceneSection = std::function<void(Scene&, const FieldValue&, const LoadContext&)>;

/// A rule a whole built scene must keep, run by `trapride --check` after the scene loaded: the
/// game knows what its levels need, the engine does not. `file` is the scene's file
/// ("scenes/World1_Level2.json"); problems go to `errors` like any other data error.
using SceneCheck = std::function<void(const Scene&, const std::string& file, DataErrors& errors)>;

/// A type or scene section registered under a name that is taken: a programming mistake, reported
/// at start with the name.
class DuplicateRegistration : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Registry {
public:
    /// The registry the loader reads: filled once at start by the engine's and the game's
    /// registration functions.
    static Registry& get();
    /// Throws DuplicateRegistration when the name is taken; the first type stays.
    void add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;
    /// Throws DuplicateRegistration when the key is taken.
    void addSection(const std::string& key, SceneSection s);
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
        info_.fields.push_back(
            {name, Codec<F>::label(),
             [member](Component& c, const FieldValue& j, const LoadContext& ctx, std::string& err) {
                 return Codec<F>::read(j, static_cast<T&>(c).*member, ctx, err);
             }});
        return *this;
    }

    /// A field with its own reader (for values that are not plain members).
    TypeBuilder&
    fieldWith(const char* name, const char* label,
              std::function<bool(T&, const FieldValue&, const LoadContext&, std::string&)> read) {
        info_.fields.push_back({name, label,
                                [read](Component& c, const FieldValue& j, const LoadContext& ctx,
                                       std::string& err) { return read(static_cast<T&>(c), j, ctx, err); }});
        return *this;
    }

    /// A rule checked after loading: returns what is wrong, or an empty string.
    TypeBuilder& check(std::function<std::string(const T&)> rule) {
        info_.checks.push_back([rule](const Component& c) { return rule(static_cast<const T&>(c)); });
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& handler(const char* name, R (T::*fn)(A...)) {
        HandlerInfo h;
        h.name = name;
        h.arity = sizeof...(A);
        h.bind = [fn](const FieldValue& args, const LoadContext& ctx, BoundCall& out, std::string& err) {
            return bindCall<R, A...>(fn, args, ctx, out, err, std::index_sequence_for<A...>{});
        };
        info_.handlers.push_back(std::move(h));
        return *this;
    }

private:
    template <class R, class... A, std::size_t... I>
    static bool bindCall(R (T::*fn)(A...), const FieldValue& args, const LoadContext& ctx, BoundCall& out,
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

/// Adds T under `name` (the class name, as scene files write it). Throws DuplicateRegistration
/// when the name is taken.
template <class T>
void registerType(Registry& r, const char* name) {
    TypeInfo info;
    info.name = name;
    info.behaviour = std::is_base_of_v<Behaviour, T>;
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> b(info);
    T::describe(b);
    r.add(std::move(info));
}

} // namespace tr
