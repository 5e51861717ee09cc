/*
 * Decides whether a fold plane can be played to its end, and says in words what is wrong with it.
 * CheckData looks at the flaps and steps one by one and gathers all problems. If there are none,
 * Walk plays through the steps, branching at each any-folded step, and requires each way to end
 * after exactly stepsCount steps. Walk relies on what CheckData has established, such as a first
 * step and a next id for each flap of an any-folded step, so the order cannot be swapped.
 */
#include "content/folding/FoldPlaneValidator.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <set>

namespace Content {
namespace {

using StepType = FoldPlaneData::StepType;
using Folded = std::set<std::string>;

// Bounds the recursion of Walk: a visit with more than 1000 completed steps behind it gives up.
constexpr int MaxSteps = 1000;

// With one of two flaps folded, an all-folded step is not complete (1 of 2) but an any-folded step
// is. With no flaps at all it is the reverse: 0 of 0 counts as complete, while 0 > 0 does not.
bool Completed(const FoldPlaneData::Step& step, const Folded& folded, const std::set<int>& marked) {
    int count = 0;
    for (const auto& flap : step.flaps) {
        count += folded.contains(flap) ? 1 : 0;
    }
    switch (step.type) {
    case StepType::AllFolded:
        return count == int(step.flaps.size());
    case StepType::AnyFolded:
        return count > 0;
    case StepType::Rotate:
        // A mark counts for rotate steps alone; it is set when another rotate step that names this
        // one as its dependency has completed.
        return count == int(step.flaps.size()) || marked.contains(step.id);
    }
    return false;
}

// Every problem of the data, in the order the file holds them.
std::vector<std::string> CheckData(const FoldPlaneData& plane) {
    std::vector<std::string> problems;
    if (plane.planeId <= 0) {
        problems.push_back(fmt::format("the plane id {} is not positive", plane.planeId));
    }
    if (plane.stepsCount <= 0) {
        problems.push_back(fmt::format("stepsCount {} is not positive", plane.stepsCount));
    }
    if (plane.steps.empty()) {
        problems.push_back("there are no steps");
    }
    std::set<std::string> names;
    for (const auto& flap : plane.flaps) {
        // Names must be unique because flaps are found by name. Each repeat is reported, so three
        // flaps of one name give two problems.
        if (!names.insert(flap.name).second) {
            problems.push_back(fmt::format("two flaps are named \"{}\"", flap.name));
        }
        if (flap.polygon.size() < 3) {
            problems.push_back(fmt::format("flap \"{}\" has fewer than three corners", flap.name));
        }
        // The builder turns the flap about the line between these points, and a single point gives
        // no direction.
        if (flap.hingeStart == flap.hingeEnd) {
            problems.push_back(fmt::format("the hinge of flap \"{}\" is a single point", flap.name));
        }
        // Written as a negation so that a duration that is not a number is refused too.
        if (!(flap.duration > 0)) {
            problems.push_back(fmt::format("flap \"{}\" folds in {} seconds; it needs a positive duration",
                                           flap.name, flap.duration));
        }
    }
    // Children: they must exist, and no flap may carry itself. A flap that carries one of a ring of
    // flaps is not itself in the ring: only the ring's flaps are named.
    std::function<bool(const FoldPlaneData::Flap&, const std::string&, std::set<std::string>&)>
        carriesItself =
            [&](const FoldPlaneData::Flap& flap, const std::string& start, std::set<std::string>& path) {
                // `path` holds the flaps between the start and here, so a failed insert means a
                // ring has closed. If A carries B, B carries C and C carries B, the search from A
                // meets B again, which is not A, and A is not named; the searches from B and C do
                // find themselves.
                if (!path.insert(flap.name).second) {
                    return flap.name == start;
                }
                for (const auto& child : flap.children) {
                    const auto* carried = plane.FindFlap(child);
                    // An unknown child is skipped here, as the loop below reports it.
                    if (carried != nullptr && carriesItself(*carried, start, path)) {
                        return true;
                    }
                }
                // Leaving the flap takes it off the path, so a flap reached through two different
                // carriers is not mistaken for a ring.
                path.erase(flap.name);
                return false;
            };
    for (const auto& flap : plane.flaps) {
        for (const auto& child : flap.children) {
            if (plane.FindFlap(child) == nullptr) {
                problems.push_back(
                    fmt::format("flap \"{}\" carries \"{}\", which is no flap", flap.name, child));
            }
        }
        // Each search needs an empty path, and one that succeeds returns without clearing its own.
        std::set<std::string> path;
        if (carriesItself(flap, flap.name, path)) {
            problems.push_back(fmt::format("flap \"{}\" ends up carrying itself", flap.name));
        }
    }
    std::set<int> ids;
    std::map<std::string, int> stepOfFlap;
    for (const auto& step : plane.steps) {
        if (!ids.insert(step.id).second) {
            problems.push_back(fmt::format("two steps have the id {}", step.id));
        }
        for (const auto& flap : step.flaps) {
            if (plane.FindFlap(flap) == nullptr) {
                problems.push_back(fmt::format("step {} lists \"{}\", which is no flap", step.id, flap));
            }
            // emplace leaves an existing entry alone, so `other` gives the step that listed the
            // flap first. A flap listed twice in one step is caught too, with the same id shown
            // twice.
            auto [other, added] = stepOfFlap.emplace(flap, step.id);
            if (!added) {
                problems.push_back(
                    fmt::format("flap \"{}\" is in steps {} and {}; a flap belongs to one step", flap,
                                other->second, step.id));
            }
        }
        // next[i] belongs to flaps[i], and the walk indexes both with the same i. Whether a next
        // id exists is not checked, because an id without a step ends the way.
        if (step.type == StepType::AnyFolded && step.next.size() != step.flaps.size()) {
            problems.push_back(fmt::format("step {} has {} next ids for {} flaps", step.id, step.next.size(),
                                           step.flaps.size()));
        }
        if (step.type == StepType::Rotate && plane.FindStep(step.dependency) == nullptr) {
            problems.push_back(
                fmt::format("the dependency {} of rotate step {} is no step", step.dependency, step.id));
        }
    }
    return problems;
}

// Walks every way through the steps as the folding controller would, from the first step.
class Walk {
public:
    explicit Walk(const FoldPlaneData& plane) : _plane(plane) {}

    // Needs at least one step, which CheckData ensures. An empty result means that no way through
    // the steps failed.
    std::string Run() {
        return Visit(_plane.steps.front(), {}, {}, 0, std::to_string(_plane.steps.front().id));
    }

private:
    // `step` is current; `completions` steps have completed before it.
    std::string Visit(const FoldPlaneData::Step& step, const Folded& folded, const std::set<int>& marked,
                      int completions, const std::string& path) {
        if (completions > MaxSteps) {
            return "the steps go round without end: " + path;
        }
        std::vector<std::string> unfolded;
        for (const auto& flap : step.flaps) {
            if (!folded.contains(flap)) {
                unfolded.push_back(flap);
            }
        }
        if (unfolded.empty() || (step.type == StepType::AnyFolded && unfolded.size() != step.flaps.size())) {
            // Only the first step is made current without asking whether it is complete already.
            return fmt::format("step {} can never complete: none of its flaps is left to fold (after {})",
                               step.id, path);
        }
        if (step.type == StepType::AnyFolded) {
            // Each flap is tried as the one the player folds, with its own copy of the folded set
            // so that the branches do not mix. With flaps A and B and next ids 2 and 3, one way
            // goes on to 2 with A folded and the other to 3 with B folded.
            for (size_t i = 0; i < step.flaps.size(); ++i) {
                Folded after = folded;
                after.insert(step.flaps[i]);
                auto reason = Next(step.next[i], after, marked, marked, completions + 1,
                                   path + " (" + step.flaps[i] + ")");
                if (!reason.empty()) {
                    return reason;
                }
            }
            return {};
        }
        // The remaining flaps are folded together, since their order does not change which step
        // follows.
        Folded after = folded;
        after.insert(unfolded.begin(), unfolded.end());
        std::set<int> markedAfter = marked;
        if (step.type == StepType::Rotate) {
            // The controller has moved on before the dependency is marked.
            markedAfter.insert(step.dependency);
        }
        // Two sets are passed because the next step is checked against the marks from before this
        // one. If rotate step 3 has step 2 as both dependency and next, step 2 is not taken as
        // complete by that new mark, which applies only from the following check.
        return Next(step.next[0], after, marked, markedAfter, completions + 1, path);
    }

    std::string Next(int nextId, const Folded& folded, const std::set<int>& markedAtCheck,
                     const std::set<int>& markedAfter, int completions, const std::string& path) {
        const auto* next = _plane.FindStep(nextId);
        // A way ends at an id without a step or at a step already complete, and is good only if
        // the count matches: with stepsCount 3, ending after 2 is a problem. The null test must
        // come first, as Completed reads the step.
        if (next == nullptr || Completed(*next, folded, markedAtCheck)) {
            if (completions != _plane.stepsCount) {
                return fmt::format("the way {} ends after {} steps, not stepsCount {}", path, completions,
                                   _plane.stepsCount);
            }
            return {};
        }
        return Visit(*next, folded, markedAfter, completions, path + " → " + std::to_string(nextId));
    }

    const FoldPlaneData& _plane;
};

} // namespace

std::vector<std::string> FoldPlaneValidator::CheckAll(const FoldPlaneData& plane) {
    std::vector<std::string> problems = CheckData(plane);
    // The ways through the steps are followed only over sound data.
    if (problems.empty()) {
        // The walk stops at its first failing way, so it adds one problem at most.
        if (std::string reason = Walk(plane).Run(); !reason.empty()) {
            problems.push_back(std::move(reason));
        }
    }
    return problems;
}

std::string FoldPlaneValidator::Check(const FoldPlaneData& plane) {
    std::vector<std::string> problems = CheckAll(plane);
    return problems.empty() ? std::string() : problems.front();
}

} // namespace Content
