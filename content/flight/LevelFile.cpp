/*
 * Turns the JSON text of a level into a LevelDescription, or into the list of what is wrong with
 * it. Read and CheckFile load a file and hand its text to Parse and Check, which both run
 * ReadLevel over a fresh Reader; Parse throws the first problem noted, while Check returns them
 * all. The Reader is shared by the reading functions and collects the problems, and a Skip thrown
 * inside Try abandons just the value at hand. ReadLevel has to settle the path and its finish
 * before the parts, since parts are placed against the finish, and compares clearances last, among
 * the parts that read.
 */
#include "content/flight/LevelFile.h"

#include "content/flight/Breakables.h"
#include "content/flight/LevelFileError.h"
#include "content/flight/ObstacleTemplates.h"
#include "content/flight/RingTemplates.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>

namespace Content::Flight {
using json = nlohmann::json;
using Gameplay::Fly::BonusType;
using Platform::Vector2;
using Platform::Vector3;
using Kind = LevelDescription::ObstacleKind;

namespace {

// Gives the shortest text that reads back as the same double, so a limit prints as 0.5 where
// std::to_string would give 0.500000.
std::string Number(double value) {
    return fmt::format("{}", value);
}

// Names a value's JSON type for messages. The integer test has to come before is_number, which
// also holds for integers; what is left after the tests is null.
std::string TypeName(const json& value) {
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return "an integer";
    }
    if (value.is_number()) {
        return "a number";
    }
    if (value.is_string()) {
        return "a string";
    }
    if (value.is_boolean()) {
        return "a boolean";
    }
    if (value.is_array()) {
        return "an array";
    }
    if (value.is_object()) {
        return "an object";
    }
    return "null";
}

std::string Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// At the root the path is empty, so the key stands alone: "reward", not ".reward". Deeper down it
// gives "path.points".
std::string Member(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

// Thrown past the value at hand once its problem is noted: the reading goes on with the next value.
struct Skip {};

// Walks the document with the JSON path of every value at hand, so that each rejection says where. Every
// problem is noted, in document order; a value with one is skipped, and so is whatever rests on it.
class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}

    // Notes a problem and lets the caller carry on, for cases where the rest of the value can
    // still be read.
    void Note(const std::string& field, const std::string& reason) const {
        _problems.emplace_back(_file, field, reason);
    }

    // Notes first and throws after, because Skip carries nothing: the note is the sole record of
    // what went wrong. Call it only inside a Try, or in a function whose caller has one, or the
    // Skip escapes to the caller of LevelFile.
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const {
        Note(field, reason);
        throw Skip{};
    }

    // Runs `read`; false when it failed (its problem is noted).
    template <class F>
    bool Try(F&& read) const {
        // Only Skip is caught here; any other exception passes through, as it is not a noted
        // problem.
        try {
            read();
            return true;
        } catch (const Skip&) {
            return false;
        }
    }

    std::vector<LevelFileError>& problems() const { return _problems; }

    // Hands back the same value it was given, so the check can wrap an expression without copying
    // the JSON.
    const json& Object(const json& value, const std::string& path) const {
        if (!value.is_object()) {
            Fail(path, "expected an object, found " + TypeName(value));
        }
        return value;
    }

    // Every key of `object` must be one of `allowed`: a misspelt key would otherwise be dropped quietly.
    void OnlyKnown(const json& object, const std::string& path,
                   std::initializer_list<const char*> allowed) const {
        // Not a structured binding: clang (the fuzz build) cannot capture one in the lambda below.
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* name) { return key == name; })) {
                // Noted without a throw, so the object's known fields are still read and checked,
                // and the part still takes part in the clearance check.
                Note(Member(path, key.c_str()), "unknown field");
            }
        }
    }

    // Null means the key is absent. A key written as null is found, so it fails the type check of
    // the caller instead of taking the default. The pointer refers into the document and lasts no
    // longer than it.
    const json* Find(const json& object, const char* key) const {
        auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }

    const json& Require(const json& object, const std::string& path, const char* key) const {
        const json* value = Find(object, key);
        if (value == nullptr) {
            Fail(Member(path, key), "missing");
        }
        return *value;
    }

    const json& Array(const json& object, const std::string& path, const char* key, bool required) const {
        // Static because the function returns a reference: an absent optional array must give
        // something that outlives the call.
        static const json empty = json::array();
        const json* value = required ? &Require(object, path, key) : Find(object, key);
        if (value == nullptr) {
            return empty;
        }
        if (!value->is_array()) {
            Fail(Member(path, key), "expected an array, found " + TypeName(*value));
        }
        return *value;
    }

    // Accepts integers as well as fractions. Both limits are themselves allowed, and the range is
    // tested as a double, before callers narrow to float.
    double NumberValue(const json& value, const std::string& field, double min, double max) const {
        if (!value.is_number()) {
            Fail(field, "expected a number, found " + TypeName(value));
        }
        double number = value.get<double>();
        // NaN compares false with both limits and would slip through them, hence the separate
        // finite test.
        if (!std::isfinite(number) || number < min || number > max) {
            Fail(field, "out of range (" + Number(min) + " to " + Number(max) + "): " + Number(number));
        }
        return number;
    }

    // Without a fallback the key is required. A fallback is returned as it is, not tested against
    // min and max, so a caller that computes one must answer for its range.
    float Float(const json& object, const std::string& path, const char* key, double min, double max,
                std::optional<double> fallback = std::nullopt) const {
        const json* value = Find(object, key);
        if (value == nullptr) {
            if (!fallback) {
                Fail(Member(path, key), "missing");
            }
            return float(*fallback);
        }
        return float(NumberValue(*value, Member(path, key), min, max));
    }

    // Goes by how the number is written: 2 is an integer, while 2.0 is stored as a floating-point
    // value and is rejected.
    int IntegerValue(const json& value, const std::string& field, long long min, long long max) const {
        if (!value.is_number_integer() && !value.is_number_unsigned()) {
            Fail(field, "expected an integer, found " + TypeName(value));
        }
        // Unsigned values past the signed range read as out of range, not wrapped.
        long long number = value.is_number_unsigned() && value.get<unsigned long long>() > (1ull << 62)
                               ? (1ll << 62)
                               : value.get<long long>();
        if (number < min || number > max) {
            Fail(field, "out of range (" + std::to_string(min) + " to " + std::to_string(max) +
                            "): " + std::to_string(number));
        }
        // The cast keeps the value only while the callers' limits fit in an int; the widest limit
        // used here is 100000.
        return int(number);
    }

    int Integer(const json& object, const std::string& path, const char* key, long long min, long long max,
                std::optional<int> fallback = std::nullopt) const {
        const json* value = Find(object, key);
        if (value == nullptr) {
            if (!fallback) {
                Fail(Member(path, key), "missing");
            }
            return *fallback;
        }
        return IntegerValue(*value, Member(path, key), min, max);
    }

    std::string String(const json& object, const std::string& path, const char* key) const {
        const json& value = Require(object, path, key);
        if (!value.is_string()) {
            Fail(Member(path, key), "expected a string, found " + TypeName(value));
        }
        return value.get<std::string>();
    }

    // A fixed-length array of numbers, each within [min, max].
    std::vector<float> Numbers(const json& value, const std::string& field, size_t count, double min,
                               double max) const {
        // The length is checked before any element is read, so callers can index the result up to
        // count - 1. The first bad element ends the reading, and its index is part of the noted
        // path.
        if (!value.is_array() || value.size() != count) {
            Fail(field, "expected an array of " + std::to_string(count) + " numbers, found " +
                            TypeName(value) +
                            (value.is_array() ? " of " + std::to_string(value.size()) : ""));
        }
        std::vector<float> numbers;
        for (size_t i = 0; i < count; ++i) {
            numbers.push_back(float(NumberValue(value[i], Index(field, i), min, max)));
        }
        return numbers;
    }

    // x along the flight (before the finish), z across within the lanes, y optional. Each of the three
    // is checked; a problem with any of them skips the part.
    Vector3 Placement(const json& object, const std::string& path, float finishX, float defaultY) const {
        // Needs the finish to be known to have an effect: with finishX still infinite, the
        // comparison below never rejects, as x is at most 1e6. A part exactly at the finish is
        // rejected too.
        Vector3 position{0, defaultY, 0};
        bool placed = Try([&] {
            position.x = Float(object, path, "x", StartClearanceX(), 1e6);
            if (position.x >= finishX) {
                Fail(Member(path, "x"), "beyond the finish (" + Number(finishX) + "): " + Number(position.x));
            }
        });
        // The &= always evaluates its right side, unlike &&, so z and y are still checked after x
        // has failed and one pass reports all three.
        placed &=
            Try([&] { position.z = Float(object, path, "z", -LevelFile::LaneLimit, LevelFile::LaneLimit); });
        placed &= Try([&] { position.y = Float(object, path, "y", 5, 60, defaultY); });
        if (!placed) {
            throw Skip{};
        }
        return position;
    }

private:
    static double StartClearanceX() { return LevelFile::StartClearance; }
    std::string _file;
    // Mutable so that the reading functions can take a const Reader and still note problems.
    mutable std::vector<LevelFileError> _problems;
};

// An axis-aligned footprint on the flight plane: what a part can touch, moving parts included.
struct Footprint {
    std::string field;
    float x, z, halfX, halfZ;
    bool Overlaps(const Footprint& other) const {
        // The boxes must overlap on both axes, and touching does not count: centres 4 apart with
        // half widths of 2 and 2 give 4 < 4, which is false.
        return std::abs(x - other.x) < halfX + other.halfX && std::abs(z - other.z) < halfZ + other.halfZ;
    }
};

// The match is exact, case included, so "add" is unknown. Fail does not return, so the function
// needs no value at its end.
BonusType RingType(const Reader& reader, const json& ring, const std::string& path) {
    static const std::pair<const char*, BonusType> names[] = {{"Add", BonusType::Add},
                                                              {"Subtract", BonusType::Subtract},
                                                              {"Multiply", BonusType::Multiply},
                                                              {"Divide", BonusType::Divide}};
    std::string name = reader.String(ring, path, "type");
    for (const auto& [known, type] : names) {
        if (name == known) {
            return type;
        }
    }
    reader.Fail(Member(path, "type"), "unknown type \"" + name + "\" (Add, Subtract, Multiply or Divide)");
}

LevelDescription::RingEntry ReadRing(const Reader& reader, const json& value, const std::string& path,
                                     float finishX) {
    const json& ring = reader.Object(value, path);
    reader.OnlyKnown(ring, path, {"type", "value", "x", "y", "z"});
    LevelDescription::RingEntry entry;
    // The type is read first because the limits of the value depend on it. Each has its own Try so
    // that a bad type does not hide a bad value.
    bool typed = reader.Try([&] { entry.type = RingType(reader, ring, path); });
    bool valued = reader.Try([&] {
        const json& bonus = reader.Require(ring, path, "value");
        // Zero would fail the range below anyway; this only gives it a clearer message. The
        // comparison is numeric, so 0.0 is caught here as well.
        if (typed && entry.type == BonusType::Divide && bonus.is_number() && bonus == 0) {
            reader.Fail(Member(path, "value"), "a Divide ring by 0");
        }
        const bool scales = entry.type == BonusType::Multiply || entry.type == BonusType::Divide;
        // Scaling rings take 1 to 10, the others 1 to 500: a value of 50 is fine for Add and out
        // of range for Multiply. When the type did not read, the wide range applies, so that 50
        // does not add a second complaint that rests on the first.
        entry.value = reader.IntegerValue(bonus, Member(path, "value"), 1, typed && scales ? 10 : 500);
    });
    // Read before the check of typed and valued, so that problems of the position are noted even
    // when the ring is already lost.
    entry.position = reader.Placement(ring, path, finishX, LevelFile::FlightHeight);
    if (!typed || !valued) {
        throw Skip{};
    }
    return entry;
}

// The kind decides which keys are allowed, so a missing or unknown kind gives up the obstacle at
// once. After that each setting is tried on its own, then the position, and the entry is returned
// only if all of them read.
LevelDescription::ObstacleEntry ReadObstacle(const Reader& reader, const json& value, const std::string& path,
                                             float finishX) {
    const json& obstacle = reader.Object(value, path);
    LevelDescription::ObstacleEntry entry;
    const std::string kind = reader.String(obstacle, path, "kind");
    float defaultY = LevelFile::FlightHeight;
    bool set = true; // every setting of the kind reads
    auto setting = [&](auto&& read) { set &= reader.Try(read); };
    if (kind == "bomb") {
        entry.kind = Kind::Bomb;
        reader.OnlyKnown(obstacle, path, {"kind", "x", "y", "z", "balloons"});
        setting([&] { entry.balloons = reader.Integer(obstacle, path, "balloons", 1, 4, 2); });
    } else if (kind == "drone") {
        entry.kind = Kind::Drone;
        reader.OnlyKnown(obstacle, path, {"kind", "x", "y", "z"});
    } else if (kind == "rotatingBar") {
        entry.kind = Kind::RotatingBar;
        reader.OnlyKnown(obstacle, path, {"kind", "x", "y", "z", "length", "spin"});
        setting([&] { entry.length = reader.Float(obstacle, path, "length", 2, 24, 14); });
        setting([&] {
            // When the key is absent the entry keeps the default from LevelDescription. The same
            // goes for the size of a levitating block.
            if (const json* spin = reader.Find(obstacle, "spin")) {
                auto rates = reader.Numbers(*spin, Member(path, "spin"), 3, -720, 720);
                entry.spin = {rates[0], rates[1], rates[2]};
                if (entry.spin == Vector3(0, 0, 0)) {
                    reader.Fail(Member(path, "spin"), "does not spin");
                }
            }
        });
    } else if (kind == "levitating") {
        entry.kind = Kind::Levitating;
        reader.OnlyKnown(obstacle, path, {"kind", "x", "y", "z", "to", "duration", "loops", "size"});
        // No fallback, so a levitating obstacle must state its target height, unlike its other
        // settings.
        setting([&] { entry.to = reader.Float(obstacle, path, "to", 0, 80); });
        setting([&] { entry.duration = reader.Float(obstacle, path, "duration", 0.1, 30, 1.5); });
        setting([&] {
            entry.loops = reader.Integer(obstacle, path, "loops", -1, 1000, -1);
            // Zero lies inside the -1 to 1000 range passed above, so it has to be turned away
            // separately.
            if (entry.loops == 0) {
                reader.Fail(Member(path, "loops"), "out of range (-1 for ever, or 1 to 1000): 0");
            }
        });
        setting([&] {
            if (const json* size = reader.Find(obstacle, "size")) {
                auto sides = reader.Numbers(*size, Member(path, "size"), 3, 0.5, 20);
                entry.size = {sides[0], sides[1], sides[2]};
            }
        });
    } else if (kind == "car") {
        entry.kind = Kind::Car;
        reader.OnlyKnown(obstacle, path, {"kind", "x", "y", "z", "route", "lap"});
        setting([&] {
            const json& route = reader.Array(obstacle, path, "route", true);
            if (route.size() < 2) {
                reader.Fail(Member(path, "route"),
                            "needs at least 2 points, found " + std::to_string(route.size()));
            }
            bool points = true;
            for (size_t i = 0; i < route.size(); ++i) {
                // Each point is tried on its own so that all bad ones are reported, as in
                // "obstacles[3].route[1]". One bad point then drops the whole car, since a route
                // with a gap would be a different route.
                points &= reader.Try([&] {
                    auto point = reader.Numbers(route[i], Index(Member(path, "route"), i), 2, -40, 40);
                    // The second number is an offset along z, although it is stored in the
                    // vector's y.
                    entry.route.emplace_back(point[0], point[1]);
                });
            }
            if (!points) {
                throw Skip{};
            }
        });
        setting([&] { entry.lap = reader.Float(obstacle, path, "lap", 0.5, 60, 4); });
        defaultY = LevelFile::FlightHeight - 1.4f; // the car's middle at the planes' height
    } else {
        reader.Fail(Member(path, "kind"),
                    "unknown kind \"" + kind + "\" (bomb, drone, rotatingBar, levitating or car)");
    }
    entry.position = reader.Placement(obstacle, path, finishX, defaultY);
    if (!set) {
        throw Skip{};
    }
    return entry;
}

LevelDescription::BreakableEntry ReadBreakable(const Reader& reader, const json& value,
                                               const std::string& path, float finishX) {
    const json& breakable = reader.Object(value, path);
    reader.OnlyKnown(breakable, path, {"x", "y", "z", "columns", "rows", "layers", "pieceSize"});
    LevelDescription::BreakableEntry entry;
    bool set = reader.Try([&] { entry.columns = reader.Integer(breakable, path, "columns", 1, 12, 6); });
    set &= reader.Try([&] { entry.rows = reader.Integer(breakable, path, "rows", 1, 12, 5); });
    set &= reader.Try([&] { entry.layers = reader.Integer(breakable, path, "layers", 1, 4, 1); });
    set &= reader.Try([&] { entry.pieceSize = reader.Float(breakable, path, "pieceSize", 0.5, 3, 1.4); });
    // The product is only meaningful when all the counts read. With the defaults it is 6 x 5 x 1 =
    // 30; the separate limits alone would allow 12 x 12 x 4 = 576. Note is used instead of Fail so
    // that the position is still checked.
    if (set && (entry.pieces() < Breakables::MinPieces || entry.pieces() > Breakables::MaxPieces)) {
        reader.Note(path, fmt::format("{} pieces (columns x rows x layers); {} to {} expected",
                                      entry.pieces(), Breakables::MinPieces, Breakables::MaxPieces));
        set = false;
    }
    // Centred on the flight height unless placed: y is the bottom row.
    entry.position = reader.Placement(breakable, path, finishX,
                                      LevelFile::FlightHeight - float(entry.rows) * entry.pieceSize / 2);
    if (!set) {
        throw Skip{};
    }
    return entry;
}

// Serves the path points and the finish. Only x is required, and it may start at 0: the start
// clearance and the finish limit that Placement applies are for parts, not for the path.
Vector3 PathPoint(const Reader& reader, const json& value, const std::string& path) {
    const json& point = reader.Object(value, path);
    reader.OnlyKnown(point, path, {"x", "y", "z"});
    Vector3 position{0, LevelFile::FlightHeight, 0};
    bool read = reader.Try([&] { position.x = reader.Float(point, path, "x", 0, 1e6); });
    read &= reader.Try([&] { position.y = reader.Float(point, path, "y", 0, 100, LevelFile::FlightHeight); });
    read &= reader.Try(
        [&] { position.z = reader.Float(point, path, "z", -LevelFile::LaneLimit, LevelFile::LaneLimit, 0); });
    if (!read) {
        throw Skip{};
    }
    return position;
}

// Half of the space an obstacle takes across the flight, measured from its position. A default bar
// of length 14 gives 14 / 2 + 0.5 = 7.5, as if it lay fully across.
float ObstacleHalfZ(const LevelDescription::ObstacleEntry& entry) {
    switch (entry.kind) {
    case Kind::Bomb:
        return 2;
    case Kind::Drone:
        return 2;
    case Kind::RotatingBar:
        return entry.length / 2 + 0.5f;
    case Kind::Levitating:
        return entry.size.z / 2;
    case Kind::Car: {
        float reach = 0;
        // Takes the farthest offset to either side, here the y of the route point. Offsets of -6
        // and 3 give 6 + 2 = 8, applied to both sides, so the footprint may be wider than the
        // drive itself.
        for (const Vector2& point : entry.route) {
            reach = std::max(reach, std::abs(point.y));
        }
        return reach + 2;
    }
    }
    return 0;
}

// The parts that read, each with its place in the file's list (parts with a problem are left out).
struct ReadParts {
    // Each list runs in step with its list in the level. If the file's ring 1 failed,
    // level.rings[1] is the file's ring 2 and rings[1] here is 2, so messages name the place in
    // the file.
    std::vector<size_t> rings, obstacles, breakables;
};

// A ring that a moving part sweeps through, or that sits on another ring, fires without the player:
// such a layout is a mistake in the file.
void CheckClearances(const Reader& reader, const LevelDescription& level, const ReadParts& read) {
    constexpr float Margin = 1;
    std::vector<Footprint> rings;
    for (size_t i = 0; i < level.rings.size(); ++i) {
        const auto& ring = level.rings[i];
        // Two rings overlap along x when their centres are closer than RingDepth + 2, since each
        // adds half its depth and the margin of 1.
        Footprint print{Index("rings", read.rings[i]), ring.position.x, ring.position.z,
                        RingTemplates::RingDepth / 2 + Margin, RingTemplates::Radius};
        // Looking only at earlier rings reports each pair once, on the later ring, and keeps a
        // ring from being compared with itself.
        for (size_t j = 0; j < i; ++j) {
            // Rings may share a place on the flight plane if their heights differ by at least two
            // radii.
            if (print.Overlaps(rings[j]) &&
                std::abs(ring.position.y - level.rings[j].position.y) < 2 * RingTemplates::Radius) {
                reader.Note(print.field, "overlaps " + rings[j].field);
            }
        }
        rings.push_back(print);
    }
    std::vector<Footprint> parts;
    for (size_t i = 0; i < level.obstacles.size(); ++i) {
        const auto& obstacle = level.obstacles[i];
        parts.push_back({Index("obstacles", read.obstacles[i]), obstacle.position.x, obstacle.position.z,
                         ObstacleTemplates::Reach(obstacle), ObstacleHalfZ(obstacle)});
    }
    for (size_t i = 0; i < level.breakables.size(); ++i) {
        const auto& breakable = level.breakables[i];
        // The width across the flight gets 4 more on either side: 6 columns of 1.4 give 4.2 + 4 =
        // 8.2.
        parts.push_back({Index("breakables", read.breakables[i]), breakable.position.x, breakable.position.z,
                         Breakables::Reach(breakable),
                         float(breakable.columns) * breakable.pieceSize / 2 + 4});
    }
    for (const Footprint& ring : rings) {
        for (const Footprint& part : parts) {
            // Height plays no part here, unlike between two rings: a ring well above or below an
            // obstacle is still noted. One ring can collect a note for each part that reaches it.
            if (ring.Overlaps(part)) {
                reader.Note(ring.field, "within reach of " + part.field);
            }
        }
    }
}

// Reads what can be read of the level; every problem is in `reader`.
LevelDescription ReadLevel(const Reader& reader, const std::string& fileName, std::string_view text) {
    LevelDescription level;
    // The name is the file name without its extension, so "first.json" gives "first". It is set
    // before parsing and is there even when the text is not JSON.
    level.name = std::filesystem::path(fileName).stem().string();
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        // Without a document nothing else can be checked, so this is the only problem reported.
        // The empty field stands for the file as a whole.
        reader.Note("", std::string("not valid JSON: ") + error.what());
        return level;
    }
    if (!reader.Try([&] { reader.Object(document, ""); })) {
        return level;
    }
    const json& root = document;
    reader.OnlyKnown(root, "", {"reward", "path", "rings", "obstacles", "breakables"});
    reader.Try([&] { level.reward = reader.Integer(root, "", "reward", 1, 100000); });

    // Parts are checked against the finish only once it is known.
    float finishX = std::numeric_limits<float>::infinity();
    reader.Try([&] {
        const json& path = reader.Object(reader.Require(root, "", "path"), "path");
        reader.OnlyKnown(path, "path", {"points", "finish"});
        // The points have their own Try so that the finish is still read when they fail.
        bool pathRead = reader.Try([&] {
            const json& points = reader.Array(path, "path", "points", true);
            if (points.size() < 2) {
                reader.Fail("path.points", "needs at least 2 points, found " + std::to_string(points.size()));
            }
            bool all = true;
            for (size_t i = 0; i < points.size(); ++i) {
                all &= reader.Try([&] {
                    Vector3 point = PathPoint(reader, points[i], Index("path.points", i));
                    // Compares with the last point that was accepted, as a rejected one is not
                    // stored. For x of 0, 50, 40, 60 only the 40 is noted, because 60 is measured
                    // against 50.
                    if (!level.points.empty() && point.x <= level.points.back().x) {
                        reader.Fail(Index("path.points", i) + ".x", "not increasing: " + Number(point.x) +
                                                                        " after " +
                                                                        Number(level.points.back().x));
                    }
                    level.points.push_back(point);
                });
            }
            if (!all) {
                throw Skip{};
            }
        });
        level.finish = PathPoint(reader, reader.Require(path, "path", "finish"), "path.finish");
        // pathRead must be tested first: it guarantees that at least two points were stored,
        // without which back() would be called on a possibly empty list.
        if (pathRead && level.finish.x <= level.points.back().x) {
            reader.Fail("path.finish.x", "not beyond the last path point: " + Number(level.finish.x) +
                                             " after " + Number(level.points.back().x));
        }
        // Reached only when the finish read and, if the points did too, lies beyond them.
        // Otherwise finishX stays infinite, and parts are not blamed for a finish that is itself
        // wrong.
        finishX = level.finish.x;
    });

    ReadParts read;
    reader.Try([&] {
        const json& rings = reader.Array(root, "", "rings", true);
        for (size_t i = 0; i < rings.size(); ++i) {
            // The outer Try covers the list itself, this one a single entry, so a bad ring does
            // not stop the next. The index is stored only after the ring has been, which keeps the
            // two lists in step.
            reader.Try([&] {
                level.rings.push_back(ReadRing(reader, rings[i], Index("rings", i), finishX));
                read.rings.push_back(i);
            });
        }
    });
    reader.Try([&] {
        // Obstacles and breakables may be left out, while the rings key must be present, though
        // its list may be empty.
        const json& obstacles = reader.Array(root, "", "obstacles", false);
        for (size_t i = 0; i < obstacles.size(); ++i) {
            reader.Try([&] {
                level.obstacles.push_back(ReadObstacle(reader, obstacles[i], Index("obstacles", i), finishX));
                read.obstacles.push_back(i);
            });
        }
    });
    reader.Try([&] {
        const json& breakables = reader.Array(root, "", "breakables", false);
        for (size_t i = 0; i < breakables.size(); ++i) {
            reader.Try([&] {
                level.breakables.push_back(
                    ReadBreakable(reader, breakables[i], Index("breakables", i), finishX));
                read.breakables.push_back(i);
            });
        }
    });
    CheckClearances(reader, level, read);
    return level;
}

// Gives nullopt when the file cannot be opened. An empty file opens and gives an empty string,
// which is then reported as invalid JSON. Binary mode keeps the bytes as they are, without newline
// conversion.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace

LevelDescription LevelFile::Parse(const std::string& fileName, std::string_view text) {
    Reader reader(fileName);
    LevelDescription level = ReadLevel(reader, fileName, text);
    // The whole level is read before this throws, so a level with any problem is never returned,
    // even though ReadLevel gives back a partly filled one.
    if (!reader.problems().empty()) {
        throw reader.problems().front();
    }
    return level;
}

LevelDescription LevelFile::Read(const std::filesystem::path& file) {
    auto text = ReadText(file);
    if (!text) {
        throw LevelFileError(file.filename().string(), "", "cannot be read");
    }
    return Parse(file.filename().string(), *text);
}

std::vector<LevelFileError> LevelFile::Check(const std::string& fileName, std::string_view text) {
    Reader reader(fileName);
    ReadLevel(reader, fileName, text);
    // The partly filled level is dropped. The move takes the list out of the reader, which ends
    // here; without it the returned reference would be copied.
    return std::move(reader.problems());
}

std::vector<LevelFileError> LevelFile::CheckFile(const std::filesystem::path& file) {
    auto text = ReadText(file);
    if (!text) {
        // A file that cannot be read comes back as the single entry of the list, where Read throws
        // the same error.
        return {LevelFileError(file.filename().string(), "", "cannot be read")};
    }
    return Check(file.filename().string(), *text);
}

} // namespace Content::Flight
