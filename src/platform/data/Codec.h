#pragma once
// Readers that turn a JSON value from a scene file into a field of a component. A module adds its
// own types by specialising Codec<T> (see the enum helper below).
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/data/FieldValue.h"
#include "platform/data/LoadContext.h"

namespace tr {

template <class T, class Enable = void>
struct Codec; // read(const FieldValue&, T&, const LoadContext&, std::string& err) -> bool; label()

namespace detail {
inline bool finite(double v) { return std::isfinite(v); }
} // namespace detail

/// A JSON number that is whole and within [lo, hi] (1e20 and 4294967305 fit no int: nlohmann would
/// wrap them, and a cast from such a double is undefined).
bool readWhole(const FieldValue& j, long long lo, long long hi, long long& out);
/// A JSON number with a finite float value (1e39 would turn into infinity).
bool readFloat(const FieldValue& j, float& out);

template <>
struct Codec<bool> {
    static const char* label() { return "true or false"; }
    static bool read(const FieldValue& j, bool& out, const LoadContext&, std::string&) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
};

/// Whole numbers of any width, with the range of the field's own type.
template <class I>
struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr long long lo() {
        return std::is_signed_v<I> ? static_cast<long long>(std::numeric_limits<I>::min()) : 0;
    }
    static constexpr long long hi() {
        return static_cast<unsigned long long>(std::numeric_limits<I>::max()) >
                       static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                   ? std::numeric_limits<long long>::max()
                   : static_cast<long long>(std::numeric_limits<I>::max());
    }
    static const char* label() { return "a whole number"; }
    static bool read(const FieldValue& j, I& out, const LoadContext&, std::string& err) {
        long long v = 0;
        if (!j.is_number()) return false;
        if (!readWhole(j, lo(), hi(), v)) {
            err = "expected a whole number from " + std::to_string(lo()) + " to " + std::to_string(hi());
            return false;
        }
        out = static_cast<I>(v);
        return true;
    }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static const char* label() { return "a finite number"; }
    static bool read(const FieldValue& j, F& out, const LoadContext&, std::string& err) {
        if (!j.is_number()) return false;
        const double v = j.get<double>();
        if (!detail::finite(v) ||
            (sizeof(F) < sizeof(double) && std::fabs(v) > std::numeric_limits<F>::max())) {
            err = "expected a finite number (this one is too large)";
            return false;
        }
        out = F(v);
        return true;
    }
};

template <>
struct Codec<std::string> {
    static const char* label() { return "a string"; }
    static bool read(const FieldValue& j, std::string& out, const LoadContext&, std::string&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};

bool readVec(const FieldValue& j, float* out, int minN, int maxN);

template <>
struct Codec<glm::vec2> {
    static const char* label() { return "[x, y]"; }
    static bool read(const FieldValue& j, glm::vec2& out, const LoadContext&, std::string&) {
        float v[2] = {0, 0};
        if (!readVec(j, v, 2, 2)) return false;
        out = {v[0], v[1]};
        return true;
    }
};

template <>
struct Codec<glm::vec3> {
    static const char* label() { return "[x, y] or [x, y, z]"; }
    static bool read(const FieldValue& j, glm::vec3& out, const LoadContext&, std::string&) {
        float v[3] = {0, 0, 0};
        if (!readVec(j, v, 2, 3)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

/// A reference to an entity by its path in the file: "SegwayGuy/Body/Head". null leaves it empty.
template <>
struct Codec<Ref<Entity>> {
    static const char* label() { return "an entity path"; }
    static bool read(const FieldValue& j, Ref<Entity>& out, const LoadContext& ctx, std::string&) {
        if (j.is_null()) return true;
        if (!j.is_string()) return false;
        Ref<Entity>* slot = &out;
        ctx.defer(j.get<std::string>(), [slot](Entity* e, std::string&) {
            *slot = Ref<Entity>(e);
            return true;
        });
        return true;
    }
};

/// A reference to a component: "Path" (the first of the field's kind there) or
/// {"path": "Path", "kind": "HingeJoint", "index": 1} (the second HingeJoint there).
template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* label() { return "a component reference (path, or {path, kind, index})"; }
    static bool read(const FieldValue& j, Ref<C>& out, const LoadContext& ctx, std::string&) {
        if (j.is_null()) return true;
        std::string path, kind;
        int index = 0;
        if (j.is_string()) {
            path = j.get<std::string>();
        } else if (j.is_object() && j.contains("path") && j["path"].is_string()) {
            path = j["path"].get<std::string>();
            for (auto& [k, v] : j.items()) {
                if (k == "path") continue;
                if (k == "kind" && v.is_string())
                    kind = v.template get<std::string>();
                else if (long long n = 0; k == "index" && readWhole(v, 0, 1 << 20, n))
                    index = int(n);
                else
                    return false;
            }
        } else {
            return false;
        }
        Ref<C>* slot = &out;
        ctx.defer(path, [slot, kind, index](Entity* e, std::string& err) {
            int seen = 0;
            for (auto& c : e->components()) {
                auto* p = dynamic_cast<C*>(c.get());
                if (!p || (!kind.empty() && c->typeName() != kind)) continue;
                if (seen++ == index) {
                    *slot = Ref<C>(p);
                    return true;
                }
            }
            err = "no " + (kind.empty() ? std::string("component of the right kind") : kind) +
                  (index ? " number " + std::to_string(index) : std::string()) + " on " + e->path();
            return false;
        });
        return true;
    }
};

/// A template loaded by name ("Blood_Create").
struct TemplateRef {
    const Template* tmpl = nullptr;
    std::string name;
    explicit operator bool() const { return tmpl != nullptr; }
};

template <>
struct Codec<TemplateRef> {
    static const char* label() { return "a template name"; }
    static bool read(const FieldValue& j, TemplateRef& out, const LoadContext& ctx, std::string& err) {
        if (j.is_null()) return true;
        if (!j.is_string()) return false;
        out.name = j.get<std::string>();
        out.tmpl = ctx.assets ? ctx.assets->findTemplate(out.name) : nullptr;
        if (!out.tmpl) {
            err = "no template named \"" + out.name + "\"";
            return false;
        }
        return true;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string labelStr() { return std::string("a list of ") + Codec<T>::label(); }
    static const char* label() {
        static std::string l = labelStr();
        return l.c_str();
    }
    static bool read(const FieldValue& j, std::vector<T>& out, const LoadContext& ctx, std::string& err) {
        if (!j.is_array()) return false;
        // Reserve first: deferred references keep pointers into the list.
        out.clear();
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            out.emplace_back();
            std::string e;
            if (!Codec<T>::read(j[i], out.back(), ctx, e)) {
                err = "item " + std::to_string(i) + ": " +
                      (e.empty() ? std::string("expected ") + Codec<T>::label() : e);
                return false;
            }
        }
        return true;
    }
};

/// Helper for enums written by name in the files.
template <class E>
struct EnumCodec {
    static bool readNamed(const FieldValue& j, E& out, std::initializer_list<std::pair<const char*, E>> names,
                          std::string& err) {
        if (!j.is_string()) return false;
        std::string s = j.get<std::string>();
        std::string all;
        for (auto& [n, v] : names) {
            if (s == n) {
                out = v;
                return true;
            }
            all += all.empty() ? n : std::string(", ") + n;
        }
        err = "\"" + s + "\" is not one of " + all;
        return false;
    }
};

} // namespace tr
