/*
 * Reads the JSON text of a plane into a FoldPlaneData and provides that type's lookups by name and
 * id. Read goes through the plane's own members, then the flaps, then the steps, and wraps each
 * JSON object in a Members that knows its place in the file, so that an error can name it.
 * Optional members fall back on the defaults of FoldPlaneData. A last pass works out which flaps
 * are tapped, which needs both lists complete.
 */
#include "content/folding/FoldPlaneReader.h"

#include "platform/engine/Exceptions.h"

#include <nlohmann/json.hpp>

namespace Content {
using namespace Platform;
using Json = nlohmann::json;

// Returns the first flap of that name, or null, which the validator uses to detect unknown names.
// The pointer leads into `flaps` and ends with any change that moves the list's elements.
const FoldPlaneData::Flap* FoldPlaneData::FindFlap(const std::string& flapName) const {
    for (const auto& flap : flaps) {
        if (flap.name == flapName) {
            return &flap;
        }
    }
    return nullptr;
}

// Null is an ordinary answer here: the validator's walk takes a next id without a step as the end
// of the way.
const FoldPlaneData::Step* FoldPlaneData::FindStep(int stepId) const {
    for (const auto& step : steps) {
        if (step.id == stepId) {
            return &step;
        }
    }
    return nullptr;
}

namespace {

// Holds a reference to the JSON object, so the parsed document must outlive it; Read keeps `json`
// for its whole run.
class Members {
public:
    Members(const Json& json, std::string where) : _json(json), _where(std::move(where)) {
        if (!_json.is_object()) {
            Fail("is not an object");
        }
    }

    [[noreturn]] void Fail(const std::string& what) const { throw FormatException(_where + " " + what); }
    bool Has(const char* name) const { return _json.contains(name); }
    const Json& Get(const char* name) const {
        if (!_json.contains(name)) {
            throw FormatException(_where + " has no \"" + name + "\"");
        }
        return _json.at(name);
    }
    // A wrong kind is reported with the member's name. The FormatException of Get for a missing
    // member is not a Json::exception and passes through unchanged.
    template <class T>
    T As(const char* name) const {
        try {
            return Get(name).get<T>();
        } catch (const Json::exception&) {
            throw FormatException(_where + ": \"" + name + "\" is of the wrong kind");
        }
    }
    // The fallback stands in for an absent member only; one that is present but of the wrong kind,
    // null included, still throws.
    template <class T>
    T As(const char* name, T fallback) const {
        return Has(name) ? As<T>(name) : fallback;
    }
    // Takes a list of exactly two numbers. The second, z on the sheet, is stored as the vector's
    // y.
    Vector2 Point(const Json& json, const std::string& what) const {
        if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) {
            throw FormatException(_where + ": " + what + " is not a point [x, z]");
        }
        return {json[0].get<float>(), json[1].get<float>()};
    }
    Vector2 Point(const char* name) const { return Point(Get(name), std::string("\"") + name + "\""); }
    // An empty list is accepted here and gives no points; the validator counts the corners of a
    // flap.
    std::vector<Vector2> Points(const char* name) const {
        const Json& list = Get(name);
        if (!list.is_array()) {
            Fail(std::string(": \"") + name + "\" is not a list of points");
        }
        std::vector<Vector2> points;
        for (const auto& point : list) {
            points.push_back(Point(point, std::string("a point of \"") + name + "\""));
        }
        return points;
    }
    Color ColorOf(const char* name, Color fallback) const {
        if (!Has(name)) {
            return fallback;
        }
        auto rgb = As<std::vector<float>>(name);
        if (rgb.size() != 3) {
            Fail(std::string(": \"") + name + "\" is not a colour [r, g, b]");
        }
        // The file gives no alpha, so a colour read from it is opaque.
        return {rgb[0], rgb[1], rgb[2], 1};
    }

private:
    const Json& _json;
    std::string _where;
};

FoldPlaneData::StepType StepTypeOf(const std::string& type, const Members& step) {
    if (type == "allFolded") {
        return FoldPlaneData::StepType::AllFolded;
    }
    if (type == "anyFolded") {
        return FoldPlaneData::StepType::AnyFolded;
    }
    if (type == "rotate") {
        return FoldPlaneData::StepType::Rotate;
    }
    // Fail does not return, so no value is needed after it. The type names must match exactly,
    // including case.
    step.Fail(": \"type\" is \"" + type + "\", not allFolded, anyFolded or rotate");
}

// The mean of the corners, not the centre of the area: (0, 0), (3, 0), (0, 3) gives (1, 1). An
// empty polygon gives (0, 0) instead of a division by zero, and is left for the validator to
// reject.
Vector2 Centre(const std::vector<Vector2>& polygon) {
    Vector2 sum(0, 0);
    for (const auto& point : polygon) {
        sum += point;
    }
    return polygon.empty() ? sum : sum / float(polygon.size());
}

} // namespace

FoldPlaneData FoldPlaneReader::Read(const std::string& text, const std::string& source) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {
        throw FormatException(source + ": " + error.what());
    }
    Members plane(json, source);
    FoldPlaneData data;
    data.planeId = plane.As<int>("planeId");
    // The id must be read first, because the default name is made from it: plane 7 becomes
    // FoldPlane_7.
    data.name = plane.As<std::string>("name", "FoldPlane_" + std::to_string(data.planeId));
    data.stepsCount = plane.As<int>("stepsCount");
    data.sheet = plane.Points("sheet");
    data.sheetColor = plane.ColorOf("sheetColor", data.sheetColor);
    const Json& flaps = plane.Get("flaps");
    if (!flaps.is_array()) {
        plane.Fail(": \"flaps\" is not a list");
    }
    for (size_t i = 0; i < flaps.size(); ++i) {
        Members flap(flaps[i], source + ": flap " + std::to_string(i + 1));
        FoldPlaneData::Flap read;
        read.name = flap.As<std::string>("name");
        // Until the name is known, errors give the flap's number, counted from 1; from here on
        // they give its name.
        Members named(flaps[i], source + ": flap \"" + read.name + "\"");
        read.polygon = named.Points("polygon");
        auto hinge = named.Points("hinge");
        if (hinge.size() != 2) {
            named.Fail(": \"hinge\" is not two points");
        }
        read.hingeStart = hinge[0];
        read.hingeEnd = hinge[1];
        // `read` still holds its default at this point, so passing it as the fallback keeps the
        // defaults in FoldPlaneData alone.
        read.layer = named.As<int>("layer", read.layer);
        read.angle = named.As<float>("angle", read.angle);
        read.duration = named.As<float>("duration", read.duration);
        read.isBug = named.As<bool>("isBug", read.isBug);
        read.children = named.As<std::vector<std::string>>("children", {});
        // The polygon must have been read by now, since its centre is the default tap point.
        read.tap = named.Has("tap") ? named.Point("tap") : Centre(read.polygon);
        read.tapSize = named.As<float>("tapSize", read.tapSize);
        read.color = named.ColorOf("color", read.color);
        data.flaps.push_back(std::move(read));
    }
    const Json& steps = plane.Get("steps");
    if (!steps.is_array()) {
        plane.Fail(": \"steps\" is not a list");
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        Members step(steps[i], source + ": step " + std::to_string(i + 1));
        FoldPlaneData::Step read;
        read.id = step.As<int>("id");
        read.type = StepTypeOf(step.As<std::string>("type"), step);
        read.flaps = step.As<std::vector<std::string>>("flaps");
        // Only an any-folded step has a list in the file. The other types have a single number,
        // stored as a list of one so that users can read next[0].
        if (read.type == FoldPlaneData::StepType::AnyFolded) {
            read.next = step.As<std::vector<int>>("next");
        } else {
            read.next = {step.As<int>("next")};
        }
        if (read.type == FoldPlaneData::StepType::Rotate) {
            read.dependency = step.As<int>("dependency");
        }
        data.steps.push_back(std::move(read));
    }
    // Flaps that the player taps get a tap area.
    for (const auto& step : data.steps) {
        // Rotate steps give their flaps no tap area.
        if (step.type == FoldPlaneData::StepType::Rotate) {
            continue;
        }
        for (auto& flap : data.flaps) {
            for (const auto& name : step.flaps) {
                // The "or" keeps a mark set by an earlier step or name. A name that fits no flap
                // marks nothing here and is reported by the validator.
                flap.hasTap = flap.hasTap || flap.name == name;
            }
        }
    }
    return data;
}

} // namespace Content
