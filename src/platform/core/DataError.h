#pragma once
// The one shape of a problem in data the game reads from outside: scenes, templates, the build
// order, stored progress, input scripts, remote settings, sound recipes and the command line.
// Readers hand these back as values and read on, so that one run lists every problem; the caller
// decides whether it stops the program (bad data, exit status 3) or is a warning it plays through.
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace tr {

struct DataError {
    /// As the player or the build named it: "scenes/Level1.json" (relative to the assets), the
    /// path given to --input. Empty for the command line, where the option is the place.
    std::string file;
    /// Where in the file, for structured data: the entity path and field ("SegwayGuy/Body/Head,
    /// field ID"), a JSON pointer ("/parts/2/env"), a key, "line 3, column 9" where the JSON itself
    /// is broken, or the option ("--seed"). Empty when the whole file is meant.
    std::string place;
    std::string message; ///< what is wrong
    /// 1-based line of a line-based file (an input script), printed the way compilers do; 0: none.
    int line = 0;

    /// "file:line: place: message", leaving out what is empty: "run.txt:3: unknown action 'fly'",
    /// "scenes/Level1.json: Rider/Body, field mass: expected a number", "--seed: not a number".
    std::string text() const {
        std::string out = file;
        if (line > 0) out += ":" + std::to_string(line);
        for (const std::string* part : {&place, &message}) {
            if (part->empty()) continue;
            if (!out.empty()) out += ": ";
            out += *part;
        }
        return out;
    }
};

/// As text(), so that a failed check or a log line can print one as it is.
inline std::ostream& operator<<(std::ostream& out, const DataError& e) { return out << e.text(); }

using DataErrors = std::vector<DataError>;

} // namespace tr
