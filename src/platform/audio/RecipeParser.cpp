/*
 * Turns the JSON text of a sound recipe into a ClipRecipe, or into a single DataError naming the
 * file, the place and the problem. parse() first has the text decoded, then passes the document
 * through a Reader that checks top-level fields, the echo and finally each part. readPart() reads
 * the fields shared by all part types before handing over to the reader for tone, noise, notes or
 * voice, and finishes with the filter. Paths are built up as JSON pointers on the way down, so a
 * fault deep inside a curve can still name its exact element. The Reader's stored first error is
 * the shared state that ends the chain of calls.
 */
#include "platform/audio/RecipeParser.h"
#include "platform/core/JsonText.h"

#include "platform/audio/FormantVoice.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace tr {

namespace {

using Json = nlohmann::json;

// Long enough for any music loop we ship, short enough that a typo cannot allocate gigabytes.
constexpr double maxSeconds = 60.0;
constexpr double inf = std::numeric_limits<double>::infinity();

// Inclusive limits for a number. A side left unset is infinite, but numberValue() still refuses
// infinities and NaN themselves.
struct Range {
    double min = -inf;
    double max = inf;
};

// Appends one step to a JSON pointer. "/" separates steps and "~" starts an escape, so both must
// be escaped inside a key: the key "a/b" under "/parts/0" gives "/parts/0/a~1b".
std::string child(const std::string& path, std::string_view key) {
    std::string out = path + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Array elements are addressed by zero-based index, so the second part is "/parts/1".
std::string child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// std::to_string writes six decimals, so trailing zeros are cut and then a bare point: 20000 goes
// from "20000.000000" to "20000." to "20000", and 0.001 stays "0.001". The point stops the
// trimming, which is why the zeros of 20000 itself survive.
std::string formatNumber(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Reads one recipe, keeping the first error. Every reader returns false once anything failed, so
// callers can chain reads and check once.
class Reader {
public:
    // Keeps a reference to the file name instead of a copy, so the string passed in must outlive
    // the Reader. parse() passes its own parameter, which does.
    explicit Reader(const std::string& file) : file_(file) {}

    // Returns false whatever happens, so a reader can report and leave in one statement. Later
    // errors are dropped, because the first is the one closest to the cause. The document root has
    // an empty path, which is shown as "/".
    bool fail(const std::string& path, std::string message) {
        if (!error_) error_ = DataError{file_, path.empty() ? std::string("/") : path, std::move(message)};
        return false;
    }
    bool failed() const { return error_.has_value(); }
    DataError error() const { return error_.value_or(DataError{}); }

    // Checks the type and rejects keys outside the allowed list, which catches misspelt optional
    // fields that would otherwise silently keep their defaults. Whenever a reader accepts a new
    // field, its name must be added to the list passed here too.
    bool object(const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
        if (!j.is_object()) return fail(path, "expected an object");
        for (const auto& [key, value] : j.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            std::string list;
            for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            return fail(child(path, key), "unknown field '" + key + "' (known here: " + list + ")");
        }
        return true;
    }

    // Leaves out untouched when the field is absent and not required.
    bool number(const Json& obj, const std::string& path, std::string_view key, double& out, Range range,
                bool required = false) {
        // Once an error is stored, nothing more is read, so out keeps its value even if a caller
        // goes on without checking the result.
        if (failed()) return false;
        auto it = obj.find(key);
        if (it == obj.end()) return required ? fail(child(path, key), "missing required number") : true;
        return numberValue(*it, child(path, key), out, range);
    }

    // Checks a value that has already been located, so array elements and named fields share the
    // same tests. out is written only after every test passes, so a default survives a rejected
    // value. Both ends of the range are allowed.
    bool numberValue(const Json& j, const std::string& path, double& out, Range range) {
        if (!j.is_number()) return fail(path, "expected a number");
        double v = j.get<double>();
        if (!std::isfinite(v) || v < range.min || v > range.max)
            return fail(path, "must be within " + formatNumber(range.min) + " .. " + formatNumber(range.max));
        out = v;
        return true;
    }

    bool boolean(const Json& obj, const std::string& path, std::string_view key, bool& out) {
        if (failed()) return false;
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return fail(child(path, key), "expected true or false");
        out = it->get<bool>();
        return true;
    }

    bool string(const Json& obj, const std::string& path, std::string_view key, std::string& out,
                bool required = false) {
        if (failed()) return false;
        auto it = obj.find(key);
        if (it == obj.end()) return required ? fail(child(path, key), "missing required string") : true;
        // The type is tested before get(), which would throw on a mismatch instead of giving an
        // error with a path.
        if (!it->is_string()) return fail(child(path, key), "expected a string");
        out = it->get<std::string>();
        return true;
    }

    template <class E>
    bool choice(const Json& obj, const std::string& path, std::string_view key, E& out,
                std::initializer_list<std::pair<std::string_view, E>> names) {
        std::string name;
        // string() also succeeds when the field is absent and then leaves name empty. The
        // contains() test separates the two cases: an absent field keeps the default in out, while
        // an explicit "" goes on to the lookup and is rejected as unknown.
        if (!string(obj, path, key, name)) return false;
        if (!obj.contains(key)) return true;
        // The list of accepted names grows as the loop passes over those that don't match, so by
        // the time the loop runs out it holds them all for the message.
        std::string list;
        for (const auto& [n, value] : names) {
            if (n == name) {
                out = value;
                return true;
            }
            list += (list.empty() ? "" : ", ") + std::string(n);
        }
        return fail(child(path, key), "unknown value '" + name + "' (expected one of: " + list + ")");
    }

    // A number holds still; [from, to] sweeps across the part; [[time, value], ...] gives points.
    bool curve(const Json& obj, const std::string& path, std::string_view key, Curve& out, Range range,
               Curve::Blend blend, double length, bool required = false) {
        if (failed()) return false;
        auto it = obj.find(key);
        const std::string here = child(path, key);
        if (it == obj.end()) return required ? fail(here, "missing required value") : true;
        const Json& j = *it;
        // Built in a local and moved to out only at the end, so a curve that fails halfway leaves
        // the caller's default whole, including its blend.
        Curve c;
        c.blend = blend;
        double v = 0.0;
        // The three forms are told apart by shape. [200, 800] has two plain numbers and is a
        // sweep; with a length of 0.5 it becomes the points (0, 200) and (0.5, 800). [[0, 200],
        // [0.5, 800]] also has two elements, but they are arrays, so it falls through to the list
        // of points. An empty array matches none of them and is an error.
        if (j.is_number()) {
            if (!numberValue(j, here, v, range)) return false;
            c.points.emplace_back(0.0, v);
        } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            double to = 0.0;
            if (!numberValue(j[0], child(here, 0), v, range) || !numberValue(j[1], child(here, 1), to, range))
                return false;
            c.points = {{0.0, v}, {length, to}};
        } else if (j.is_array() && !j.empty()) {
            double lastTime = 0.0;
            for (std::size_t i = 0; i < j.size(); ++i) {
                const std::string at = child(here, i);
                if (!j[i].is_array() || j[i].size() != 2) return fail(at, "expected a [time, value] pair");
                double t = 0.0;
                if (!numberValue(j[i][0], child(at, 0), t, {0.0, maxSeconds}) ||
                    !numberValue(j[i][1], child(at, 1), v, range))
                    return false;
                // Equal times are accepted, so two points may share a moment; only a step
                // backwards is refused. Times are limited by maxSeconds and not by the part's
                // length.
                if (t < lastTime) return fail(child(at, 0), "times must not go backwards");
                lastTime = t;
                c.points.emplace_back(t, v);
            }
        } else {
            return fail(here, "expected a number, [from, to] or [[time, value], ...]");
        }
        out = std::move(c);
        return true;
    }

    // The depth range comes from the caller because its unit differs: up to 24 semitones for
    // vibrato, 0 to 1 for tremolo. The whole object may be left out, but once present it needs
    // both fields.
    bool modulation(const Json& obj, const std::string& path, std::string_view key, Modulation& out,
                    Range depth) {
        if (failed()) return false;
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string here = child(path, key);
        return object(*it, here, {"rate", "depth"}) &&
               number(*it, here, "rate", out.rate, {0.0, 200.0}, true) &&
               number(*it, here, "depth", out.depth, depth, true);
    }

    // Each field is optional on its own, so { "release": 0.5 } changes the release and leaves the
    // other three at their defaults.
    bool envelope(const Json& obj, const std::string& path, Envelope& out) {
        if (failed()) return false;
        auto it = obj.find("env");
        if (it == obj.end()) return true;
        const std::string here = child(path, "env");
        return object(*it, here, {"attack", "decay", "sustain", "release"}) &&
               number(*it, here, "attack", out.attack, {0.0, maxSeconds}) &&
               number(*it, here, "decay", out.decay, {0.0, maxSeconds}) &&
               number(*it, here, "sustain", out.sustain, {0.0, 1.0}) &&
               number(*it, here, "release", out.release, {0.0, maxSeconds});
    }

    bool filter(const Json& obj, const std::string& path, FilterParams& out, double length) {
        if (failed()) return false;
        auto it = obj.find("filter");
        if (it == obj.end()) return true;
        const std::string here = child(path, "filter");
        if (!object(*it, here, {"type", "freq", "q"})) return false;
        // choice() treats an absent field as acceptable, so a required one has to be checked for
        // separately.
        if (!it->contains("type")) return fail(child(here, "type"), "missing required string");
        return choice(*it, here, "type", out.type,
                      {{"lowpass", FilterType::Lowpass},
                       {"highpass", FilterType::Highpass},
                       {"bandpass", FilterType::Bandpass}}) &&
               curve(*it, here, "freq", out.freq, {10.0, 20000.0}, Curve::Blend::Geometric, length, true) &&
               number(*it, here, "q", out.q, {0.1, 40.0});
    }

    bool wave(const Json& obj, const std::string& path, Waveform& out) {
        return choice(obj, path, "wave", out,
                      {{"sine", Waveform::Sine},
                       {"triangle", Waveform::Triangle},
                       {"square", Waveform::Square},
                       {"saw", Waveform::Saw}});
    }

private:
    // A reference, not a copy: see the constructor.
    const std::string& file_;
    std::optional<DataError> error_;
};

// Expects readPart() to have read the shared fields already. They are listed here again only so
// that object() does not reject them, and the same holds for the other part readers.
bool readTone(Reader& r, const Json& j, const std::string& path, double length, ToneParams& tone) {
    if (!r.object(j, path,
                  {"type", "start", "length", "gain", "drive", "env", "filter", "tremolo", "wave", "freq",
                   "duty", "vibrato", "fm"}))
        return false;
    if (!(r.wave(j, path, tone.wave) &&
          r.curve(j, path, "freq", tone.freq, {1.0, 20000.0}, Curve::Blend::Geometric, length, true) &&
          r.number(j, path, "duty", tone.duty, {0.01, 0.99}) &&
          r.modulation(j, path, "vibrato", tone.vibrato, {0.0, 24.0})))
        return false;
    // Without "fm" the ratio and index keep their defaults. When it is given, both of its fields
    // are required.
    auto fm = j.find("fm");
    if (fm == j.end()) return true;
    const std::string here = child(path, "fm");
    return r.object(*fm, here, {"ratio", "index"}) &&
           r.number(*fm, here, "ratio", tone.fmRatio, {0.01, 32.0}, true) &&
           r.curve(*fm, here, "index", tone.fmIndex, {0.0, 50.0}, Curve::Blend::Linear, length, true);
}

bool readNoise(Reader& r, const Json& j, const std::string& path, NoiseParams& noise) {
    return r.object(j, path,
                    {"type", "start", "length", "gain", "drive", "env", "filter", "tremolo", "color"}) &&
           r.choice(j, path, "color", noise.color,
                    {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
}

// Reads the phrase in the order written. Notes need not be sorted by beat and may overlap, since
// notesLength() looks for the latest end and not the last entry.
bool readNoteList(Reader& r, const Json& j, const std::string& path, std::vector<Note>& out) {
    auto it = j.find("notes");
    const std::string here = child(path, "notes");
    if (it == j.end()) return r.fail(here, "missing required list of notes");
    if (!it->is_array() || it->empty()) return r.fail(here, "expected a list of [beat, beats, pitch] notes");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& n = (*it)[i];
        const std::string at = child(here, i);
        if (!n.is_array() || n.size() != 3) return r.fail(at, "expected [beat, beats, pitch]");
        Note note;
        if (!r.numberValue(n[0], child(at, 0), note.beat, {0.0, 4096.0}) ||
            !r.numberValue(n[1], child(at, 1), note.beats, {0.001, 4096.0}))
            return false;
        const Json& pitch = n[2];
        // A single name and a chord are brought to one list, so the loop below serves both. The
        // pointers refer to elements inside j, which stays unchanged meanwhile. An empty chord
        // takes the else branch, where the array itself stands in for a name and is rejected
        // because it is not a string.
        std::vector<const Json*> names;
        if (pitch.is_array() && !pitch.empty()) {
            for (const Json& p : pitch) names.push_back(&p);
        } else {
            names.push_back(&pitch);
        }
        for (std::size_t k = 0; k < names.size(); ++k) {
            // A chord's error points at the name within it, such as "/parts/0/notes/2/2/1", while
            // a single name's error stops at the pitch element.
            const std::string pitchPath = pitch.is_array() ? child(child(at, 2), k) : child(at, 2);
            const Json& p = *names[k];
            std::optional<double> f =
                p.is_string() ? RecipeParser::noteFrequency(p.get<std::string>()) : std::nullopt;
            if (!f) return r.fail(pitchPath, "expected a note name such as \"C4\", \"F#3\" or \"Bb2\"");
            note.freqs.push_back(*f);
        }
        out.push_back(std::move(note));
    }
    return true;
}

// The lower limit on bpm matters beyond taste: notesLength() divides by it.
bool readNotes(Reader& r, const Json& j, const std::string& path, NotesParams& notes) {
    // No "length": a phrase is as long as its notes.
    return r.object(j, path,
                    {"type", "start", "gain", "drive", "env", "filter", "tremolo", "wave", "bpm", "duty",
                     "detune", "vibrato", "notes"}) &&
           r.wave(j, path, notes.wave) && r.number(j, path, "bpm", notes.bpm, {10.0, 2000.0}, true) &&
           r.number(j, path, "duty", notes.duty, {0.01, 0.99}) &&
           r.number(j, path, "detune", notes.detune, {0.0, 100.0}) &&
           r.modulation(j, path, "vibrato", notes.vibrato, {0.0, 24.0}) &&
           readNoteList(r, j, path, notes.notes);
}

// Fills voice.vowels with at least one entry, in time order. FormantVoice relies on that order
// when it searches for the two vowels around a given time. A single vowel becomes one entry at
// time 0, which is held for the whole part.
bool readVowels(Reader& r, const Json& j, const std::string& path, VoiceParams& voice) {
    auto it = j.find("vowel");
    const std::string here = child(path, "vowel");
    // Writes out only when the name is found. The message takes its list from the voice's own
    // table, so a vowel added there is accepted and listed here with no change.
    auto lookup = [&](const Json& name, const std::string& at, Formants& out) {
        std::optional<Formants> f =
            name.is_string() ? FormantVoice::vowel(name.get<std::string>()) : std::nullopt;
        if (f) {
            out = *f;
            return true;
        }
        std::string list;
        for (std::string_view v : FormantVoice::vowelNames())
            list += (list.empty() ? "" : ", ") + std::string(v);
        return r.fail(at, "expected a vowel name (" + list + ")");
    };
    Formants f;
    if (it == j.end()) {
        // Dereferenced without a test because "a" is in the voice's table. Removing or renaming
        // that entry would break this default.
        voice.vowels = {{0.0, *FormantVoice::vowel("a")}};
        return true;
    }
    if (it->is_string()) {
        if (!lookup(*it, here, f)) return false;
        voice.vowels = {{0.0, f}};
        return true;
    }
    if (!it->is_array() || it->empty()) return r.fail(here, "expected a vowel name or [[time, vowel], ...]");
    double lastTime = 0.0;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& p = (*it)[i];
        const std::string at = child(here, i);
        double t = 0.0;
        if (!p.is_array() || p.size() != 2) return r.fail(at, "expected a [time, vowel] pair");
        if (!r.numberValue(p[0], child(at, 0), t, {0.0, maxSeconds}) || !lookup(p[1], child(at, 1), f))
            return false;
        // Equal times make a sudden change: with "a" at 0.5 followed by "o" at 0.5, the voice
        // holds "a" up to 0.5 and has "o" straight after.
        if (t < lastTime) return r.fail(child(at, 0), "times must not go backwards");
        lastTime = t;
        voice.vowels.emplace_back(t, f);
    }
    return true;
}

bool readVoice(Reader& r, const Json& j, const std::string& path, double length, VoiceParams& voice) {
    using B = Curve::Blend;
    // These defaults must be set before the reads below, because curve() leaves its target
    // untouched when the field is absent.
    voice.breath = Curve::constant(0.1);
    voice.rough = Curve::constant(0.0);
    voice.voicing = Curve::constant(1.0);
    // Some limits protect the renderer. The glottal pulse divides by a share of "open", which
    // therefore must stay above zero. With "jitter" at most 0.2 and its random factor clamped to 3
    // either way, a period shrinks to no less than 1 - 0.6 = 0.4 of its length from jitter.
    return r.object(j, path,
                    {"type", "start", "length", "gain", "drive", "env", "filter", "tremolo", "pitch", "vowel",
                     "tract", "jitter", "shimmer", "open", "breath", "rough", "voicing", "vibrato"}) &&
           r.curve(j, path, "pitch", voice.pitch, {30.0, 2000.0}, B::Geometric, length, true) &&
           readVowels(r, j, path, voice) && r.number(j, path, "tract", voice.tract, {0.5, 2.0}) &&
           r.number(j, path, "jitter", voice.jitter, {0.0, 0.2}) &&
           r.number(j, path, "shimmer", voice.shimmer, {0.0, 0.5}) &&
           r.number(j, path, "open", voice.open, {0.3, 0.9}) &&
           r.curve(j, path, "breath", voice.breath, {0.0, 1.0}, B::Linear, length) &&
           r.curve(j, path, "rough", voice.rough, {0.0, 1.0}, B::Linear, length) &&
           r.curve(j, path, "voicing", voice.voicing, {0.0, 1.0}, B::Linear, length) &&
           r.modulation(j, path, "vibrato", voice.vibrato, {0.0, 24.0});
}

// Finds when the last sound dies away: the latest note end, converted from beats to seconds, plus
// the release that rings on after it. A note at beat 3 lasting 1 beat at 120 bpm ends at 4 * 60 /
// 120 = 2 s, so a release of 0.5 gives 2.5 s. The envelope must have been read before this is
// called.
double notesLength(const NotesParams& notes, const Envelope& env) {
    double end = 0.0;
    for (const Note& n : notes.notes) end = std::max(end, (n.beat + n.beats) * 60.0 / notes.bpm);
    return end + env.release;
}

// The order of reads matters. The type decides whether "length" is required, the length must be
// known before any curve can turn [from, to] into points, and the envelope's release goes into the
// length of a notes part.
bool readPart(Reader& r, const Json& j, const std::string& path, Part& part) {
    // Tested here because looking up "type" in a non-object finds nothing, and the error would
    // then complain of a missing string.
    if (!j.is_object()) return r.fail(path, "expected an object");
    std::string type;
    if (!r.string(j, path, "type", type, true)) return false;
    const bool isNotes = type == "notes";
    if (!(r.number(j, path, "start", part.start, {0.0, maxSeconds}) &&
          (isNotes || r.number(j, path, "length", part.length, {0.001, maxSeconds}, true)) &&
          r.number(j, path, "gain", part.gain, {0.0, 4.0}) &&
          r.number(j, path, "drive", part.drive, {0.0, 1.0}) && r.envelope(j, path, part.env) &&
          r.modulation(j, path, "tremolo", part.tremolo, {0.0, 1.0})))
        return false;
    if (type == "tone") {
        ToneParams tone;
        if (!readTone(r, j, path, part.length, tone)) return false;
        part.kind = std::move(tone);
    } else if (type == "noise") {
        NoiseParams noise;
        if (!readNoise(r, j, path, noise)) return false;
        part.kind = noise;
    } else if (isNotes) {
        NotesParams notes;
        if (!readNotes(r, j, path, notes)) return false;
        // A notes part gets its length here, since "length" is not among its accepted fields.
        part.length = notesLength(notes, part.env);
        if (part.length > maxSeconds) return r.fail(child(path, "notes"), "phrase is longer than 60 seconds");
        part.kind = std::move(notes);
    } else if (type == "voice") {
        VoiceParams voice;
        if (!readVoice(r, j, path, part.length, voice)) return false;
        part.kind = std::move(voice);
    } else {
        return r.fail(child(path, "type"),
                      "unknown part type '" + type + "' (expected tone, noise, notes or voice)");
    }
    // Read last: a frequency sweep needs the part's length, which notes only know now.
    return r.filter(j, path, part.filter, part.length);
}

} // namespace

// Accepts a capital letter A to G, an optional "#" or "b", and a single octave digit with an
// optional minus sign; anything else gives nullopt. Pitch is equal-tempered from A4 = 440 Hz.
// "Bb2" gives semitone 11 - 1 = 10, then 12 * 3 + 10 = 46, which is 23 semitones below 69 and
// about 116.5 Hz.
std::optional<double> RecipeParser::noteFrequency(std::string_view name) {
    // Semitones above C, since octave numbers change at C and not at A.
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = semitones[name[0] - 'A'];
    std::size_t i = 1;
    // An accidental may cross the octave without special handling: "Cb4" gives semitone -1 and so
    // number 59, the same as "B3". The size test above guarantees that name[1] exists.
    if (name[i] == '#' || name[i] == 'b') semitone += name[i++] == '#' ? 1 : -1;
    bool negative = i < name.size() && name[i] == '-';
    if (negative) ++i;
    // Exactly one character must remain and it must be a digit, so "C10" is refused. The length is
    // compared first, which keeps "C#" from reading past its end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Returns either a value or an error. Rendering is left to the caller, and so is choosing the
// clip's name, which is stored as given.
SynthResult<ClipRecipe> RecipeParser::parse(std::string_view text, const std::string& fileName,
                                            const std::string& clipName) {
    SynthResult<ClipRecipe> result;
    Json root;
    // Problems come back as "line L, column C: what"; the place goes in its own field.
    if (const std::string problem = parseJsonText(text, root); !problem.empty()) {
        const auto colon = problem.find(": ");
        const bool placed = problem.rfind("line ", 0) == 0 && colon != std::string::npos;
        result.error = DataError{fileName, placed ? problem.substr(0, colon) : "/",
                                 "not valid JSON: " + (placed ? problem.substr(colon + 2) : problem)};
        return result;
    }

    Reader r(fileName);
    ClipRecipe recipe;
    recipe.name = clipName;
    const std::string top;
    double seed = 1.0;
    std::string about;
    // The && chain stops at the first failure. "about" is read only to check that it is a string;
    // its text is then dropped.
    bool ok = r.object(root, top, {"about", "duration", "loop", "peak", "seed", "echo", "parts"}) &&
              r.string(root, top, "about", about) &&
              r.number(root, top, "duration", recipe.duration, {0.0, maxSeconds}) &&
              r.boolean(root, top, "loop", recipe.loop) &&
              r.number(root, top, "peak", recipe.peak, {0.01, 1.0}) &&
              r.number(root, top, "seed", seed, {0.0, 4294967295.0});
    // The seed is read as a double, which holds every 32-bit integer exactly, and its range keeps
    // the cast from overflowing. A fraction is cut off, so 2.7 becomes 2. After a failed read it
    // still holds a value in range, so casting before checking ok does no harm.
    recipe.seed = static_cast<std::uint32_t>(seed);

    if (ok && root.contains("echo")) {
        const Json& e = root["echo"];
        // "delay" and "mix" are required once an echo is given, while "feedback" may keep its
        // default. Its limit of 0.9 stays below 1, the point from which repeats would no longer
        // fade.
        ok = r.object(e, "/echo", {"delay", "feedback", "mix"}) &&
             r.number(e, "/echo", "delay", recipe.echo.delay, {0.001, 2.0}, true) &&
             r.number(e, "/echo", "feedback", recipe.echo.feedback, {0.0, 0.9}) &&
             r.number(e, "/echo", "mix", recipe.echo.mix, {0.0, 1.0}, true);
    }

    if (ok) {
        auto parts = root.find("parts");
        if (parts == root.end()) {
            ok = r.fail("/parts", "missing required list of parts");
        } else if (!parts->is_array() || parts->empty()) {
            ok = r.fail("/parts", "expected a non-empty list of parts");
        } else {
            for (std::size_t i = 0; ok && i < parts->size(); ++i) {
                Part part;
                ok = readPart(r, (*parts)[i], child("/parts", i), part);
                // Start and length are each limited to 60 seconds, but their sum is not: a start
                // of 50 with a length of 20 passes both checks and is caught here. The test has to
                // follow readPart(), which works out the length of a notes part.
                if (ok && part.start + part.length > maxSeconds)
                    ok = r.fail(child("/parts", i), "ends after 60 seconds");
                if (ok) recipe.parts.push_back(std::move(part));
            }
        }
    }
    // A duration of 0 passes the range check above, so loops need this further test.
    if (ok && recipe.loop && recipe.duration <= 0.0)
        ok = r.fail("/duration", "a loop needs its duration, so that it knows where it wraps");

    // ok turns false only through fail(), so an error is always stored by this point.
    if (!ok) {
        result.error = r.error();
        return result;
    }
    result.value = std::move(recipe);
    return result;
}

} // namespace tr
