#pragma once
// A template as read from its file: kept as JSON and turned into entities on each use.
#include <string>

#include "platform/core/Assets.h"
#include "platform/data/Json.h"

namespace tr {

// The JSON library's destructor is not marked noexcept all the way down; it does not throw.
class JsonTemplate : public Template { // NOLINT(bugprone-exception-escape)
public:
    const std::string& name() const override { return name_; }
    std::string name_;
    std::string file; ///< relative to the assets directory
    Json root;
};

} // namespace tr
