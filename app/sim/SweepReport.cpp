/*
 * Turns the runs of a sweep into one HTML page with its styles, scripts, charts and pictures
 * inline. WriteSweepReport builds a Page, whose Gather step sorts the level lines into one record
 * per level, keyed by policy, reads the level files and adds the flags. The writing steps then
 * append to a single string: head and legend, summary table, a section per level, closing script.
 * They need Gather to have run and the caller's runs to stay alive, since attempts point into
 * them. Chart marks and legend entries find each other by the policy's name.
 */
#include "app/sim/SweepReport.h"

#include "app/sim/FlightTrack.h"
#include "app/sim/LevelFrame.h"
#include "content/JsonFiles.h"
#include "content/flight/FlightScene.h"
#include "content/flight/LevelFile.h"
#include "content/flight/RingTemplates.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace App::Sim {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Content::Flight::LevelDescription;
using Kind = LevelDescription::ObstacleKind;
using Gameplay::Fly::BonusType;

// Every formation slot flying: the group is full.
constexpr int GroupSize = Content::FlightScene::FormationRows * (Content::FlightScene::FormationRows + 1) / 2;

// One colour per policy, strongest first; the browser test looks for these.
constexpr std::array<const char*, 8> Palette = {"#1f6fd1", "#e8590c", "#2f9e44", "#c92a2a",
                                                "#7048e8", "#a0522d", "#d6336c", "#5c940d"};

// Makes text fit for element content and for attributes in double quotes. A single quote passes
// unchanged, so an escaped value must not be put into a single-quoted attribute.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// At most six significant digits, with no trailing zeros: 0.70 becomes 0.7. The same text serves
// as the label and as the key that links a legend entry to its chart marks, so both sides have to
// come from here.
std::string PolicyName(double policy) {
    return fmt::format("{:g}", policy);
}

// Takes its own copy because it sorts. An odd count gives the middle value, an even one the mean
// of the two in the middle: 1, 2, 10 gives 2, and 2, 4 gives 3. An empty list gives 0, so callers
// that want to show a dash test for emptiness first.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One attempt at a level, as its line tells it.
struct Attempt {
    // Points into the caller's vector of runs, which has to outlive the attempt and must not be
    // resized meanwhile. The map reads the seed through it.
    const SweepRun* run = nullptr;
    bool won = false;
    int live = 0;
    double reward = 0;
    double coins = 0;
    std::vector<std::pair<double, int>> timeline;
    std::vector<int> rings; // indices of the rings taken
    std::vector<std::pair<double, double>> path;
};

// Reads leniently: a missing number becomes 0, a missing list stays empty and a malformed list
// entry is skipped, so one odd line does not stop the whole report. Anything but the result
// "completed" counts as a loss, including no result at all.
Attempt ReadAttempt(const SweepRun& run, const json& line) {
    Attempt attempt;
    attempt.run = &run;
    attempt.won = line.value("result", "") == "completed";
    attempt.live = int(LineNumber(line, "live_planes"));
    attempt.reward = LineNumber(line, "reward");
    attempt.coins = LineNumber(line, "coins");
    // One reader for both lists of pairs. `into` is generic because the timeline holds a time and
    // a whole count while the path holds two doubles; the count is read as a double and cut to an
    // int on insertion.
    auto pairs = [&](const char* key, auto& into) {
        auto found = line.find(key);
        if (found == line.end() || !found->is_array()) {
            return;
        }
        for (const json& entry : *found) {
            if (entry.is_array() && entry.size() >= 2 && entry[0].is_number() && entry[1].is_number()) {
                into.emplace_back(entry[0].get<double>(), entry[1].get<double>());
            }
        }
    };
    pairs("timeline", attempt.timeline);
    pairs("path", attempt.path);
    if (auto found = line.find("rings"); found != line.end() && found->is_array()) {
        for (const json& entry : *found) {
            // The second element of an entry is the ring's index, which Rings compares with the
            // ring's place in the level file. Entries whose index is not a whole number are
            // dropped.
            if (entry.is_array() && entry.size() >= 2 && entry[1].is_number_integer()) {
                attempt.rings.push_back(entry[1].get<int>());
            }
        }
    }
    return attempt;
}

struct LevelStats {
    int index = 0;
    std::string name;
    // Empty when the file could not be read or there is none at this index; `problem` then says
    // why, and the ring table and map are left out.
    std::optional<LevelDescription> level;
    std::string problem; // why the level file could not be read
    // Strongest policy first.
    std::map<double, std::vector<Attempt>, std::greater<>> byPolicy;
    std::vector<std::string> flags;

    // Percentage of attempts won: 3 wins in 8 attempts give 37.5. Without attempts the answer is
    // NaN and not 0, so that the tables can tell "not played" from "never won" and comparisons
    // with it come out false.
    double WinRate(double policy) const {
        auto found = byPolicy.find(policy);
        if (found == byPolicy.end() || found->second.empty()) {
            return std::nan("");
        }
        double wins = 0;
        for (const Attempt& attempt : found->second) {
            wins += attempt.won ? 1 : 0;
        }
        return 100 * wins / double(found->second.size());
    }
};

// Packs three bytes into 24 bits and writes them as four digits of 6 bits each; a missing byte
// counts as zero and its digit becomes an equals sign. The text Hi is 0x48 0x69, which splits into
// 18, 6 and 36 and gives SGk=.
std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The step through uint8_t matters: where char is signed, a byte of 0x80 or more would
        // otherwise spread its sign over the upper bits.
        unsigned value = unsigned(uint8_t(bytes[i])) << 16;
        value |= i + 1 < bytes.size() ? unsigned(uint8_t(bytes[i + 1])) << 8 : 0;
        value |= i + 2 < bytes.size() ? unsigned(uint8_t(bytes[i + 2])) : 0;
        text += digits[(value >> 18) & 63];
        text += digits[(value >> 12) & 63];
        text += i + 1 < bytes.size() ? digits[(value >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? digits[value & 63] : '=';
    }
    return text;
}

// The picture `tolvane level preview` draws of the level, as a data URI; empty when it cannot.
std::string PreviewUri(const fs::path& previewer, const fs::path& levelFile) {
    // An empty path means no previewer; the level then goes without a picture, as it does after
    // any failure below.
    if (previewer.empty()) {
        return {};
    }
    std::string folderTemplate = (fs::temp_directory_path() / "tolvane-preview-XXXXXX").string();
    // A fresh folder for each call, so pictures from other processes or earlier levels cannot be
    // mixed up with this one.
    if (mkdtemp(folderTemplate.data()) == nullptr) {
        return {};
    }
    const fs::path folder(folderTemplate);
    const std::string exe = previewer.string(), level = levelFile.string(),
                      out = (folder / "preview.png").string();
    std::vector<char*> argv;
    const std::string words[] = {exe, "level", "preview", level, "--out", out};
    // Copied into strings that can be written to, because posix_spawn takes an array of non-const
    // char pointers. The pointers in argv stay good only while `args` is left alone.
    std::vector<std::string> args(std::begin(words), std::end(words));
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // The picture only: the child's own lines would land in the sweep's output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = 0;
    // The order of the tests matters: the child is waited for only if it was started, and the
    // status is looked at only once the wait has returned that child. The picture is read after
    // that, when the file is complete.
    bool drawn = posix_spawn(&child, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                 waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    std::string uri;
    if (drawn) {
        std::ifstream stream(out, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        // A child that ends well but leaves no picture, or an empty one, is treated like a failed
        // drawing.
        if (!bytes.empty()) {
            uri = "data:image/png;base64," + Base64(bytes);
        }
    }
    std::error_code ignored;
    // Reached on success and failure alike, so the folder goes either way. The error code version
    // does not throw, because a leftover folder is no reason to lose the report.
    fs::remove_all(folder, ignored);
    return uri;
}

// This process's own executable, but only if it is really named tolvane. Another program that
// links this code, such as a test, gets an empty path and thus a report without pictures, instead
// of being started again with arguments it does not know.
fs::path DefaultPreviewer() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return !error && self.filename() == "tolvane" ? self : fs::path();
}

class Page {
public:
    Page(const std::vector<SweepRun>& runs, const fs::path& levelsFolder, fs::path previewer)
        : _runs(runs), _levelsFolder(levelsFolder), _previewer(std::move(previewer)) {}

    // Gather has to come first, as it fills the files, policies and levels that the other steps
    // read. Each of them appends to the same string, so the order of the calls is the order on the
    // page.
    std::string Write() {
        Gather();
        std::string html;
        Head(html);
        Summary(html);
        for (const LevelStats& level : _levels) {
            Level(html, level);
        }
        Tail(html);
        return html;
    }

private:
    void Gather() {
        std::error_code error;
        // A level's index in the JSON lines is taken as a position in this list, so the files here
        // must be in the order in which the runs numbered them.
        _files = Content::JsonFilesIn(_levelsFolder, error);
        std::map<int, LevelStats> levels;
        for (const SweepRun& run : _runs) {
            // Policies are collected from the runs and not from the levels, so one whose runs
            // stopped before their first level still gets its column, legend entry and colour.
            _policies.insert(run.policy);
            for (const json& line : run.levels) {
                // Without an index the line cannot be assigned to a level; reading it as 0 would
                // add it to the first one.
                if (!line.is_object() || !line.contains("index")) {
                    continue;
                }
                int index = int(LineNumber(line, "index"));
                levels[index].index = index;
                levels[index].byPolicy[run.policy].push_back(ReadAttempt(run, line));
            }
        }
        // The map hands the levels out by rising index, and Flag relies on that order.
        for (auto& [index, level] : levels) {
            if (index >= 0 && size_t(index) < _files.size()) {
                level.name = _files[size_t(index)].filename().string();
                try {
                    level.level = Content::Flight::LevelFile::Read(_files[size_t(index)]);
                } catch (const std::exception& broken) {
                    // An unreadable level file costs only this level's ring table and map; its win
                    // rates and other charts come from the runs and are still shown.
                    level.problem = broken.what();
                }
            } else {
                // Names count from one while indexes count from zero: index 4 without a file is
                // called "level 5".
                level.name = fmt::format("level {}", index + 1);
                level.problem = "no level file at this place in " + _levelsFolder.string();
            }
            _levels.push_back(std::move(level));
        }
        // A second pass, because the records must all be in place in `_levels`, names included,
        // before Flag compares one with another.
        for (size_t i = 0; i < _levels.size(); ++i) {
            Flag(i);
        }
    }

    // The set is sorted upwards, so its last element is the strongest policy. The 1 only stands in
    // when there were no runs.
    double Strongest() const { return _policies.empty() ? 1 : *_policies.rbegin(); }

    // Marks two things in the summary: a level won far more often than the one two places before
    // it, and a level where the strongest policy mostly wins with a full group.
    void Flag(size_t i) {
        LevelStats& level = _levels[i];
        // Levels without any line have no record, so position and index can differ. With records
        // for 0, 1 and 3, the last has position 2; two positions back is index 0, not 1, and the
        // comparison is skipped.
        if (i >= 2 && _levels[i - 2].index == level.index - 2) {
            for (auto policy = _policies.rbegin(); policy != _policies.rend(); ++policy) {
                double now = level.WinRate(*policy), before = _levels[i - 2].WinRate(*policy);
                // In percentage points: a rise from 40 % to 75 % is 35. If either level has no
                // attempts for this policy the difference is NaN, the test is false and no flag is
                // set.
                if (now - before > FlagPoints) {
                    level.flags.push_back(fmt::format("policy {}: won {:.0f} points more often than {}",
                                                      PolicyName(*policy), now - before,
                                                      _levels[i - 2].name));
                }
            }
        }
        auto strongest = level.byPolicy.find(Strongest());
        if (strongest != level.byPolicy.end()) {
            int wins = 0, full = 0;
            for (const Attempt& attempt : strongest->second) {
                wins += attempt.won ? 1 : 0;
                full += attempt.won && attempt.live >= GroupSize ? 1 : 0;
            }
            // At least half of the wins, without division: with 5 wins, 3 full groups pass (6 >=
            // 5) and 2 do not (4 < 5). The test for wins keeps a level that was never won from
            // passing as 0 >= 0.
            if (wins > 0 && 2 * full >= wins) {
                level.flags.push_back(fmt::format("policy {} fills the group ({} planes) in {} of {} wins",
                                                  PolicyName(Strongest()), GroupSize, full, wins));
            }
        }
    }

    // The colour goes by rank from the strongest policy down, so it is the same in every chart of
    // one page but can differ between reports with other policies. With more than eight policies
    // the palette starts over.
    const char* Colour(double policy) const {
        size_t rank = 0;
        for (auto it = _policies.rbegin(); it != _policies.rend() && *it != policy; ++it) {
            ++rank;
        }
        return Palette[rank % Palette.size()];
    }

    void Head(std::string& html) const {
        // The error listener stands before everything else so that it also catches errors of the
        // script at the end of the page. It puts them in an attribute of the root element, where a
        // test can read them.
        html += R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Tolvane balance report</title>
<script>
window.reportErrors = [];
window.addEventListener("error", function (e) {
    window.reportErrors.push(String(e.message));
    document.documentElement.setAttribute("data-script-error", window.reportErrors.join(" | "));
});
</script>
<style>
body { font: 14px/1.4 system-ui, sans-serif; margin: 24px; color: #222; background: #fff; }
h1 { margin: 0 0 4px; } h2 { margin: 32px 0 8px; border-top: 1px solid #ccc; padding-top: 16px; }
table { border-collapse: collapse; margin: 8px 0; }
th, td { border: 1px solid #ddd; padding: 3px 8px; text-align: right; }
th:first-child, td:first-child, td.flags { text-align: left; }
td.flags { color: #b00020; }
.legend span { display: inline-block; margin-right: 14px; cursor: pointer; user-select: none; }
.legend i { display: inline-block; width: 12px; height: 12px; margin-right: 4px; vertical-align: -1px; }
.legend span.off { opacity: 0.35; }
.hidden { display: none; }
.charts { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start; }
figure { margin: 0; } figcaption { font-weight: 600; margin-bottom: 4px; }
svg text { font: 11px system-ui, sans-serif; fill: #333; }
.map { width: 100%; max-width: 1400px; }
.preview { width: 100%; max-width: 1400px; image-rendering: auto; display: block; margin-top: 4px; }
.note { color: #666; }
</style></head><body>
<h1>Tolvane balance report</h1>
)";
        html += fmt::format("<p class=\"note\">{} runs; policies {}; group of {} planes.</p>\n", _runs.size(),
                            PoliciesText(), GroupSize);
        html += "<div class=\"legend\" id=\"legend\">";
        // From the strongest policy down, the same order as the columns and bars. The data-toggle
        // text must equal the data-policy text of the marks, as the closing script matches the
        // two.
        for (auto policy = _policies.rbegin(); policy != _policies.rend(); ++policy) {
            html += fmt::format("<span data-toggle=\"{0}\"><i style=\"background:{1}\"></i>policy {0}</span>",
                                PolicyName(*policy), Colour(*policy));
        }
        html += "</div>\n";
    }

    std::string PoliciesText() const {
        std::string text;
        for (auto policy = _policies.rbegin(); policy != _policies.rend(); ++policy) {
            text += (text.empty() ? "" : ", ") + PolicyName(*policy);
        }
        return text;
    }

    void Summary(std::string& html) const {
        html += "<table id=\"summary\"><tr><th>level</th>";
        for (auto policy = _policies.rbegin(); policy != _policies.rend(); ++policy) {
            html += fmt::format("<th>won, policy {}</th>", PolicyName(*policy));
        }
        html +=
            fmt::format("<th>planes left, policy {0}</th><th>reward, policy {0}</th><th>flags</th></tr>\n",
                        PolicyName(Strongest()));
        for (const LevelStats& level : _levels) {
            // The link target is the id that Level gives its section; both are built from the
            // index, which stays unique even if two names were alike.
            html += fmt::format("<tr><td><a href=\"#level-{}\">{}</a></td>", level.index, Escape(level.name));
            for (auto policy = _policies.rbegin(); policy != _policies.rend(); ++policy) {
                double rate = level.WinRate(*policy);
                // A dash means the policy has no attempt at this level, while 0 % means that it
                // played and always lost.
                html += std::isnan(rate) ? "<td>-</td>" : fmt::format("<td>{:.0f} %</td>", rate);
            }
            // Medians over the strongest policy's wins only. Lost attempts would pull both numbers
            // down, and a level it never won shows dashes.
            std::vector<double> live, reward;
            if (auto found = level.byPolicy.find(Strongest()); found != level.byPolicy.end()) {
                for (const Attempt& attempt : found->second) {
                    if (attempt.won) {
                        live.push_back(attempt.live);
                        reward.push_back(attempt.reward);
                    }
                }
            }
            html += live.empty() ? "<td>-</td><td>-</td>"
                                 : fmt::format("<td>{:g}</td><td>{:g}</td>", Median(live), Median(reward));
            std::string flags;
            for (const std::string& flag : level.flags) {
                flags += (flags.empty() ? "" : "<br>") + Escape(flag);
            }
            html += "<td class=\"flags\">" + flags + "</td></tr>\n";
        }
        html += "</table>\n";
        std::string stopped;
        // Listed here because a run that stopped short leaves fewer attempts on the later levels,
        // which the percentages alone do not reveal.
        for (const SweepRun& run : _runs) {
            if (!run.finished) {
                stopped += fmt::format("<li>seed {}, policy {}: {}</li>", run.seed, PolicyName(run.policy),
                                       Escape(run.error.empty() ? "did not finish" : run.error));
            }
        }
        if (!stopped.empty()) {
            html += "<p>Runs that stopped short:</p><ul>" + stopped + "</ul>\n";
        }
    }

    void Level(std::string& html, const LevelStats& level) {
        html += fmt::format("<section class=\"level\" id=\"level-{}\"><h2>{}</h2>\n", level.index,
                            Escape(level.name));
        if (!level.problem.empty()) {
            html += "<p class=\"note\">" + Escape(level.problem) + "</p>\n";
        }
        html += "<div class=\"charts\">";
        WinRates(html, level);
        Timeline(html, level);
        Rewards(html, level);
        html += "</div>\n";
        // Both parts need the level's own data. Map also looks up the file by index, and a level
        // that was read has proved that index to be within `_files`.
        if (level.level) {
            Rings(html, level);
            Map(html, level);
        }
        html += "</section>\n";
    }

    // Horizontal bars, one per policy.
    void WinRates(std::string& html, const LevelStats& level) const {
        const int rowHeight = 22, width = 300, left = 70;
        // One row per policy plus a margin: four policies make 22 * 4 + 24 = 112.
        const int height = rowHeight * int(_policies.size()) + 24;
        html +=
            fmt::format("<figure><figcaption>Win rate</figcaption><svg class=\"chart winrate\" width=\"{}\" "
                        "height=\"{}\" viewBox=\"0 0 {} {}\">",
                        width, height, width, height);
        int row = 0;
        for (auto policy = _policies.rbegin(); policy != _policies.rend(); ++policy, ++row) {
            double rate = level.WinRate(*policy);
            int y = 4 + row * rowHeight;
            html += fmt::format("<text x=\"0\" y=\"{}\">policy {}</text>", y + 14, PolicyName(*policy));
            // The grey track marks the full 100 %, which is 300 - 70 - 40 = 190 wide, so a rate of
            // 50 % draws a bar of 95. It is drawn without attempts too, and then stays empty and
            // has no percentage beside it.
            html += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"16\" fill=\"#eee\"/>", left, y,
                                width - left - 40);
            if (!std::isnan(rate)) {
                html += fmt::format(
                    "<rect data-policy=\"{}\" x=\"{}\" y=\"{}\" width=\"{:.1f}\" height=\"16\" "
                    "fill=\"{}\"><title>{:.0f} %</title></rect>",
                    PolicyName(*policy), left, y, (width - left - 40) * rate / 100, Colour(*policy), rate);
                html += fmt::format("<text x=\"{}\" y=\"{}\">{:.0f} %</text>", width - 36, y + 13, rate);
            }
        }
        html += "</svg></figure>";
    }

    // Live planes over the flight: per policy the median and the range over its attempts, each attempt
    // holding its last count once it has ended (a lost one stays at 0).
    void Timeline(std::string& html, const LevelStats& level) const {
        const double step = FlightTrack::SampleSeconds;
        // The axes are shared by all policies, so their curves can be compared: `end` is the
        // latest sample of any attempt and `most` the highest count. `most` starts at 1 so that Y
        // never divides by zero.
        double end = 0;
        int most = 1;
        for (const auto& [policy, attempts] : level.byPolicy) {
            for (const Attempt& attempt : attempts) {
                for (const auto& [t, live] : attempt.timeline) {
                    end = std::max(end, t);
                    most = std::max(most, live);
                }
            }
        }
        const int width = 460, height = 220, left = 36, bottom = 24, top = 8, right = 8;
        const double plotW = width - left - right, plotH = height - top - bottom;
        // With no samples, or samples at time 0 only, everything falls on the left edge instead of
        // dividing by zero.
        auto X = [&](double t) { return left + (end > 0 ? t / end : 0) * plotW; };
        // SVG counts y downwards, so the value is taken off the bottom line. The plot is 220 - 8 -
        // 24 = 188 high: 0 planes lie at y 196 and `most` at y 8.
        auto Y = [&](double v) { return top + plotH - v / most * plotH; };
        html += fmt::format("<figure><figcaption>Live planes over the flight</figcaption><svg class=\"chart "
                            "timeline\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">",
                            width, height);
        html += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" stroke=\"#999\"/>"
                            "<line x1=\"{0}\" y1=\"{2}\" x2=\"{3}\" y2=\"{2}\" stroke=\"#999\"/>",
                            left, top, top + plotH, left + plotW);
        for (int tick = 0; tick <= 4; ++tick) {
            // Ticks are quarters of the highest count and their labels are rounded: with a maximum
            // of 5 the first is placed at 1.25 and reads 1.
            double v = most * tick / 4.0;
            html += fmt::format("<text x=\"2\" y=\"{:.1f}\">{:.0f}</text>", Y(v) + 4, v);
        }
        for (int tick = 0; tick <= 5; ++tick) {
            double t = end * tick / 5.0;
            const char* anchor = tick == 0 ? "start" : tick == 5 ? "end" : "middle";
            html += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"{}\">{:.0f} s</text>", X(t),
                                height - 6, anchor, t);
        }
        // One sample for time 0 and one more to reach the very end, where the time is clamped to
        // `end`. If the step were 1 s and the end 10.5 s, 12 samples would fall on 0 to 10 and on
        // 10.5.
        const int samples = int(std::floor(end / step)) + 2;
        for (auto it = level.byPolicy.rbegin(); it != level.byPolicy.rend(); ++it) { // weakest drawn first
            const auto& [policy, attempts] = *it;
            // One column per sample time, holding the live count of each attempt at that moment;
            // median and range are taken column by column.
            std::vector<std::vector<double>> columns(static_cast<size_t>(samples));
            bool any = false;
            for (const Attempt& attempt : attempts) {
                // An attempt without a timeline says nothing about its planes, so it is left out
                // and not counted as 0.
                if (attempt.timeline.empty()) {
                    continue;
                }
                any = true;
                size_t at = 0;
                for (int k = 0; k < samples; ++k) {
                    double t = std::min(end, k * step);
                    // Moves on to the last entry that is not later than t. `at` never goes back
                    // because t only grows, so each timeline is walked once; past its end it stays
                    // on the last entry. The small tolerance absorbs rounding in the times.
                    while (at + 1 < attempt.timeline.size() && attempt.timeline[at + 1].first <= t + 1e-6) {
                        ++at;
                    }
                    columns[size_t(k)].push_back(attempt.timeline[at].second);
                }
            }
            // Needed before the loop below: without a timeline the columns are empty, and
            // min_element and max_element would have nothing to point to. One attempt with a
            // timeline is enough to fill every column.
            if (!any) {
                continue;
            }
            std::string band, lower, median;
            for (int k = 0; k < samples; ++k) {
                auto& column = columns[size_t(k)];
                double t = std::min(end, k * step);
                band += fmt::format("{}{:.1f},{:.1f}", band.empty() ? "" : " ", X(t),
                                    Y(*std::max_element(column.begin(), column.end())));
                // Each new point goes in front, so the minima run from right to left. Joined to
                // the maxima, which run from left to right, they form one closed outline for the
                // band.
                lower =
                    fmt::format("{:.1f},{:.1f} ", X(t), Y(*std::min_element(column.begin(), column.end()))) +
                    lower;
                median += fmt::format("{}{:.1f},{:.1f}", median.empty() ? "" : " ", X(t), Y(Median(column)));
            }
            const std::string name = PolicyName(policy);
            html +=
                fmt::format("<polygon data-policy=\"{}\" points=\"{} {}\" fill=\"{}\" fill-opacity=\"0.18\" "
                            "stroke=\"none\"/>",
                            name, band, lower, Colour(policy));
            html +=
                fmt::format("<polyline data-policy=\"{}\" points=\"{}\" fill=\"none\" stroke=\"{}\" "
                            "stroke-width=\"2.5\"><title>policy {}: median live planes</title></polyline>",
                            name, median, Colour(policy), name);
        }
        html += "</svg></figure>";
    }

    // Reward per won attempt (median bar, range whisker) and the coins held after the level.
    void Rewards(std::string& html, const LevelStats& level) const {
        // One scale for all policies, from the largest reward of any attempt, lost ones included.
        // Starting at 1 avoids a division by zero when nobody earned anything.
        double most = 1;
        for (const auto& [policy, attempts] : level.byPolicy) {
            for (const Attempt& attempt : attempts) {
                most = std::max(most, attempt.reward);
            }
        }
        const int rowHeight = 22, width = 300, left = 70;
        const int height = rowHeight * int(_policies.size()) + 24;
        html +=
            fmt::format("<figure><figcaption>Reward per win (median, range)</figcaption><svg class=\"chart "
                        "reward\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\">",
                        width, height);
        int row = 0;
        std::string table = "<table class=\"coins\"><tr><th>policy</th><th>reward (median)</th><th>coins "
                            "after (median)</th><th>planes left (median of wins)</th></tr>";
        for (auto policy = _policies.rbegin(); policy != _policies.rend(); ++policy, ++row) {
            std::vector<double> rewards, coins, live;
            if (auto found = level.byPolicy.find(*policy); found != level.byPolicy.end()) {
                for (const Attempt& attempt : found->second) {
                    // Coins are taken from every attempt, since a lost one also ends with some;
                    // reward and planes left are taken from wins only.
                    coins.push_back(attempt.coins);
                    if (attempt.won) {
                        rewards.push_back(attempt.reward);
                        live.push_back(attempt.live);
                    }
                }
            }
            const int y = 4 + row * rowHeight;
            // The bar area is 300 - 70 - 50 = 180 wide, which leaves room for the number on the
            // right. A median of 50 with a largest reward of 100 draws a bar of 90.
            const double span = width - left - 50;
            html += fmt::format("<text x=\"0\" y=\"{}\">policy {}</text>", y + 14, PolicyName(*policy));
            if (!rewards.empty()) {
                const double lo = *std::min_element(rewards.begin(), rewards.end());
                const double hi = *std::max_element(rewards.begin(), rewards.end());
                html +=
                    fmt::format("<rect data-policy=\"{}\" x=\"{}\" y=\"{}\" width=\"{:.1f}\" height=\"16\" "
                                "fill=\"{}\"/>",
                                PolicyName(*policy), left, y, span * Median(rewards) / most, Colour(*policy));
                // The whisker goes from the lowest to the highest reward through the middle of the
                // bar, which is 16 high. A single win, or equal rewards, gives it no length.
                html += fmt::format(
                    "<line data-policy=\"{}\" x1=\"{:.1f}\" x2=\"{:.1f}\" y1=\"{}\" y2=\"{}\" "
                    "stroke=\"#222\" stroke-width=\"1.5\"/>",
                    PolicyName(*policy), left + span * lo / most, left + span * hi / most, y + 8, y + 8);
                html +=
                    fmt::format("<text x=\"{}\" y=\"{}\">{:g}</text>", width - 46, y + 13, Median(rewards));
            }
            // The table is built in the same pass as the bars but kept in its own string, because
            // it can only follow the closing tag of the chart. Dashes stand for empty lists, whose
            // median would read as 0.
            table += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>", PolicyName(*policy),
                                 rewards.empty() ? "-" : fmt::format("{:g}", Median(rewards)),
                                 coins.empty() ? "-" : fmt::format("{:g}", Median(coins)),
                                 live.empty() ? "-" : fmt::format("{:g}", Median(live)));
        }
        html += "</svg>" + table + "</table></figure>";
    }

    // The escapes are the true minus, multiplication and division signs, which the page can show
    // because it declares UTF-8. The question mark is reached only by a value outside the four
    // types.
    static std::string RingText(const LevelDescription::RingEntry& ring) {
        switch (ring.type) {
        case BonusType::Add:
            return fmt::format("+{}", ring.value);
        case BonusType::Subtract:
            return fmt::format("\u2212{}", ring.value);
        case BonusType::Multiply:
            return fmt::format("\u00d7{}", ring.value);
        case BonusType::Divide:
            return fmt::format("\u00f7{}", ring.value);
        }
        return "?";
    }

    // Used by the ring table and by the map, so a ring has the same colour in both.
    static const char* RingColour(BonusType type) {
        switch (type) {
        case BonusType::Add:
            return "#37b24d";
        case BonusType::Subtract:
            return "#f03e3e";
        case BonusType::Multiply:
            return "#0b7285";
        case BonusType::Divide:
            return "#f59f00";
        }
        return "#888";
    }

    // The share of each policy's attempts that took each ring.
    void Rings(std::string& html, const LevelStats& level) const {
        const auto& rings = level.level->rings;
        html += "<figure><figcaption>Rings taken (share of attempts)</figcaption><table class=\"rings\"><tr>"
                "<th>ring</th><th>x</th><th>z</th>";
        for (auto policy = _policies.rbegin(); policy != _policies.rend(); ++policy) {
            html += fmt::format("<th>policy {}</th>", PolicyName(*policy));
        }
        html += "</tr>";
        for (size_t i = 0; i < rings.size(); ++i) {
            html += fmt::format("<tr><td><b style=\"color:{}\">{}</b></td><td>{:g}</td><td>{:g}</td>",
                                RingColour(rings[i].type), RingText(rings[i]), rings[i].position.x,
                                rings[i].position.z);
            for (auto policy = _policies.rbegin(); policy != _policies.rend(); ++policy) {
                auto found = level.byPolicy.find(*policy);
                if (found == level.byPolicy.end() || found->second.empty()) {
                    html += "<td>-</td>";
                    continue;
                }
                double taken = 0;
                for (const Attempt& attempt : found->second) {
                    // An attempt counts once for a ring however often its index is listed, so the
                    // share cannot exceed 100 %.
                    taken += std::count(attempt.rings.begin(), attempt.rings.end(), int(i)) > 0 ? 1 : 0;
                }
                double share = taken / double(found->second.size());
                // The tint deepens with the share but stops at 0.6, so the text remains readable:
                // 3 of 4 attempts give an opacity of 0.45 and the label 75 %.
                html += fmt::format("<td style=\"background:rgba(31,111,209,{:.2f})\">{:.0f} %</td>",
                                    0.6 * share, 100 * share);
            }
            html += "</tr>";
        }
        html += "</table></figure>\n";
    }

    // Top-down map: the flight runs to the right, z up; z is drawn larger than x so that the lanes show.
    void Map(std::string& html, const LevelStats& level) {
        const LevelDescription& data = *level.level;
        const LevelFrame frame = LevelFrame::Of(data);
        // The width is fixed and x is scaled to fit it, while z has a constant 7 units per unit of
        // the level. For a frame 1400 long sx is 1, so the caption says that z is drawn 7 times
        // larger.
        const double width = 1400, sx = width / frame.length(), sz = 7;
        const double height = frame.width() * sz;
        // Both turn level coordinates into positions on the drawing. X starts at the frame's left
        // edge; Z is flipped, because SVG counts downwards and larger z should be higher up.
        // Lengths must be multiplied by sx or sz instead, since these two also shift.
        auto X = [&](double x) { return (x - frame.minX) * sx; };
        auto Z = [&](double z) { return (frame.maxZ - z) * sz; };
        // The extra 14 below the ground make room for the distance labels, which are written at
        // height + 12.
        html += fmt::format(
            "<figure><figcaption>Map (z drawn {:.0f}&times; larger than x)</figcaption>"
            "<svg class=\"map\" viewBox=\"0 0 {:.0f} {:.0f}\" preserveAspectRatio=\"xMinYMin meet\">",
            sz / sx, width, height + 14);
        html += fmt::format("<rect class=\"ground\" x=\"0\" y=\"0\" width=\"{:.0f}\" height=\"{:.0f}\" "
                            "fill=\"#e9f5e1\"/>",
                            width, height);
        // The band runs from -lane to lane. Because Z is flipped, the positive side is the upper
        // edge, and the height is Z(-lane) - Z(lane) and not the reverse.
        const double lane = Content::Flight::LevelFile::SideRange;
        html += fmt::format("<rect class=\"lanes\" x=\"0\" y=\"{:.1f}\" width=\"{:.0f}\" height=\"{:.1f}\" "
                            "fill=\"#cfe3f7\"/>",
                            Z(lane), width, Z(-lane) - Z(lane));
        for (int x = 0; x <= int(frame.maxX); x += 100) {
            html +=
                fmt::format("<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"0\" y2=\"{1:.0f}\" stroke=\"#fff\"/>"
                            "<text x=\"{0:.1f}\" y=\"{2:.0f}\">{3}</text>",
                            X(x), height, height + 12, x);
        }
        std::string points;
        for (const auto& point : data.points) {
            points += fmt::format("{:.1f},{:.1f} ", X(point.x), Z(point.z));
        }
        // The finish is not among the path points, so it is added to bring the dashed line to its
        // end.
        points += fmt::format("{:.1f},{:.1f}", X(data.finish.x), Z(data.finish.z));
        html += "<polyline class=\"path\" points=\"" + points +
                "\" fill=\"none\" stroke=\"#868e96\" stroke-dasharray=\"6 4\" stroke-width=\"1.5\"/>";
        // Crate walls.
        for (const auto& wall : data.breakables) {
            // Seen from above, columns lie across the flight and layers along it. Ten columns of
            // pieces of 0.5 reach 2.5 to each side and are drawn 5 * 7 = 35 high. Rows do not show
            // from above and appear only in the tooltip. Depth starts at the wall's x and is drawn
            // at least 2 wide, so that thin walls stay visible.
            const double halfZ = wall.columns * wall.pieceSize / 2, depth = wall.layers * wall.pieceSize;
            html += fmt::format(
                "<rect class=\"wall\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
                "fill=\"#c08a4a\" stroke=\"#7a5224\"><title>crate wall {}x{}x{}</title></rect>",
                X(wall.position.x), Z(wall.position.z + halfZ), std::max(2.0, depth * sx), 2 * halfZ * sz,
                wall.columns, wall.rows, wall.layers);
        }
        for (const auto& obstacle : data.obstacles) {
            Obstacle(html, obstacle, X, Z, sx, sz);
        }
        for (const auto& ring : data.rings) {
            const double r = Content::Flight::RingTemplates::Radius;
            // From above a ring is seen edge on, so it becomes a narrow bar: its width is a fixed
            // 5, centred by the 2.5, and its height is the ring's diameter at the scale of z.
            html +=
                fmt::format("<rect class=\"ring\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"5\" height=\"{:.1f}\" "
                            "rx=\"2\" fill=\"{}\"><title>{} at x {:g}, z {:g}</title></rect>",
                            X(ring.position.x) - 2.5, Z(ring.position.z + r), 2 * r * sz,
                            RingColour(ring.type), RingText(ring), ring.position.x, ring.position.z);
            html += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-weight=\"600\">{}</text>",
                                X(ring.position.x) + 4, Z(ring.position.z) + 4, RingText(ring));
        }
        // Reaches 2 units past the lane limit on both sides, so its ends show beyond the lanes.
        html += fmt::format(
            "<line class=\"finish\" x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1:.1f}\" y2=\"{2:.1f}\" "
            "stroke=\"#111\" stroke-width=\"4\" stroke-dasharray=\"4 4\"><title>finish</title></line>",
            X(data.finish.x), Z(Content::Flight::LevelFile::LaneLimit + 2),
            Z(-Content::Flight::LevelFile::LaneLimit - 2));
        // The path of one won run: the strongest policy's first win.
        for (const auto& [policy, attempts] : level.byPolicy) {
            // The policies come strongest first and the attempts in the order of the runs. A win
            // without a recorded path cannot be drawn and is passed over.
            auto won = std::find_if(attempts.begin(), attempts.end(), [](const Attempt& attempt) {
                return attempt.won && !attempt.path.empty();
            });
            // When a policy has no win to draw, the next weaker one is tried. The break after the
            // first drawn path keeps the map to a single line, and a level nobody won gets none.
            if (won == attempts.end()) {
                continue;
            }
            std::string flown;
            for (const auto& [x, z] : won->path) {
                flown += fmt::format("{:.1f},{:.1f} ", X(x), Z(z));
            }
            html +=
                fmt::format("<polyline class=\"flown\" data-policy=\"{}\" points=\"{}\" fill=\"none\" "
                            "stroke=\"{}\" stroke-width=\"3\"><title>a win at policy {}, seed {}</title>"
                            "</polyline>",
                            PolicyName(policy), flown, Colour(policy), PolicyName(policy), won->run->seed);
            html += fmt::format("<text x=\"4\" y=\"12\">flown: policy {}, seed {}</text>", PolicyName(policy),
                                won->run->seed);
            break;
        }
        html += "</svg>";
        // Starts one child process per level and waits for it, so this is the slow part of the
        // page. An empty result simply leaves the image out.
        if (std::string uri = PreviewUri(_previewer, _files[size_t(level.index)]); !uri.empty()) {
            html +=
                "<img class=\"preview\" alt=\"" + Escape(level.name) + " from above\" src=\"" + uri + "\">";
        }
        html += "</figure>\n";
    }

    // X and Z are the lambdas of Map, passed as templates because each lambda has its own type.
    // They convert positions, while sx and sz scale lengths.
    template <class Fx, class Fz>
    static void Obstacle(std::string& html, const LevelDescription::ObstacleEntry& obstacle, Fx X, Fz Z,
                         double sx, double sz) {
        const double x = X(obstacle.position.x), z = Z(obstacle.position.z);
        switch (obstacle.kind) {
        case Kind::Bomb:
            html += fmt::format(
                "<circle class=\"obstacle bomb\" cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"6\" fill=\"#212529\">"
                "<title>bomb on {} balloons</title></circle>",
                x, z, obstacle.balloons);
            break;
        case Kind::Drone:
            // A square turned by 45 degrees about its own centre, which makes a diamond and tells
            // drones from the round bombs.
            html += fmt::format("<rect class=\"obstacle drone\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"12\" "
                                "height=\"12\" fill=\"#495057\" transform=\"rotate(45 {:.1f} {:.1f})\">"
                                "<title>drone</title></rect>",
                                x - 6, z - 6, x, z);
            break;
        case Kind::RotatingBar: {
            const double half = obstacle.length / 2;
            // A spin about y sweeps a disc on the map; the others sweep across the lanes in place.
            if (obstacle.spin.y != 0) {
                // The swept circle becomes an ellipse, because x and z are drawn at different
                // scales. It goes in first so that the bar lies on top of it.
                html +=
                    fmt::format("<ellipse class=\"obstacle sweep\" cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.1f}\" "
                                "ry=\"{:.1f}\" fill=\"#ff922b\" fill-opacity=\"0.25\" stroke=\"#e8590c\" "
                                "stroke-dasharray=\"3 3\"/>",
                                x, z, half * sx, half * sz);
            }
            // The bar itself is drawn across the lanes at its full length whatever its spin; the
            // tooltip gives the three spin components.
            html += fmt::format(
                "<line class=\"obstacle bar\" x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1:.1f}\" "
                "y2=\"{2:.1f}\" stroke=\"#e8590c\" stroke-width=\"4\"><title>rotating bar {3:g} long, "
                "spin {4:g} {5:g} {6:g} deg/s</title></line>",
                x, z - half * sz, z + half * sz, obstacle.length, obstacle.spin.x, obstacle.spin.y,
                obstacle.spin.z);
            break;
        }
        case Kind::Levitating:
            // At least 6 wide, so that a thin block stays visible. The offset has half that
            // minimum, which keeps it centred: a size of 2 at a scale of 1 is drawn 6 wide,
            // starting 3 to the left.
            html += fmt::format(
                "<rect class=\"obstacle levitating\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" "
                "height=\"{:.1f}\" fill=\"#7950f2\" fill-opacity=\"0.7\"><title>floats from y {:g} to "
                "{:g} in {:g} s</title></rect><text x=\"{:.1f}\" y=\"{:.1f}\">\u2195</text>",
                x - std::max(3.0, obstacle.size.x / 2 * sx), z - obstacle.size.z / 2 * sz,
                std::max(6.0, obstacle.size.x * sx), obstacle.size.z * sz, obstacle.position.y, obstacle.to,
                obstacle.duration, x + 6, z - 4);
            break;
        case Kind::Car: {
            std::string route;
            for (const auto& point : obstacle.route) {
                // Route points are offsets from the obstacle's position, and their y is an offset
                // along z. `x` is already on the drawing, so the x offset is only scaled, while
                // the z offset is added in level units before Z converts the sum.
                route += fmt::format("{:.1f},{:.1f} ", x + point.x * sx, Z(obstacle.position.z + point.y));
            }
            // A polygon closes itself, so the lap returns to its first point without that point
            // being listed twice. The car is drawn at the start of the route, so the route must
            // hold at least one point.
            html += fmt::format(
                "<polygon class=\"obstacle route\" points=\"{}\" fill=\"none\" stroke=\"#c92a2a\" "
                "stroke-width=\"2\" stroke-dasharray=\"5 3\"><title>car, a lap in {:g} s</title>"
                "</polygon><rect class=\"obstacle car\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"10\" "
                "height=\"10\" fill=\"#c92a2a\"/>",
                route, obstacle.lap, x + obstacle.route.front().x * sx - 5,
                Z(obstacle.position.z + obstacle.route.front().y) - 5);
            break;
        }
        }
    }

    void Tail(std::string& html) const {
        // Placed at the end of the body, so the legend and the charts exist when it runs.
        // data-ready is set last: a test that waits for it knows that the legend works and the
        // charts have been counted.
        html += R"(<script>
(function () {
    // The legend shows and hides a policy in every chart.
    var legend = document.getElementById("legend");
    legend.querySelectorAll("span[data-toggle]").forEach(function (chip) {
        chip.addEventListener("click", function () {
            var policy = chip.getAttribute("data-toggle");
            var off = chip.classList.toggle("off");
            document.querySelectorAll('[data-policy="' + policy + '"]').forEach(function (mark) {
                mark.classList.toggle("hidden", off);
            });
        });
    });
    document.documentElement.setAttribute("data-charts",
        String(document.querySelectorAll("svg.chart, svg.map").length));
    document.documentElement.setAttribute("data-ready", "1");
})();
</script>
</body></html>
)";
    }

    // A reference, not a copy: the runs have to outlive the page.
    const std::vector<SweepRun>& _runs;
    fs::path _levelsFolder;
    fs::path _previewer;
    // In the order the level indexes count, so `_files[index]` is that level's file.
    std::vector<fs::path> _files;
    // Sorted upwards without duplicates, which is why the tables walk it from the back to put the
    // strongest first.
    std::set<double> _policies;
    std::vector<LevelStats> _levels;
};

} // namespace

void WriteSweepReport(const std::filesystem::path& file, const std::vector<SweepRun>& runs,
                      const std::filesystem::path& levelsFolder, const std::filesystem::path& previewer) {
    // The whole page is built before the file is opened, so an exception while building it leaves
    // an earlier report untouched.
    const std::string html =
        Page(runs, levelsFolder, previewer.empty() ? DefaultPreviewer() : previewer).Write();
    std::ofstream out(file, std::ios::trunc | std::ios::binary);
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    out << html;
    // Text may still sit in the stream's buffer, so a full disk can show up only on flushing.
    // Without this check the destructor would swallow the error.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// A missing key and a value that is not a number both give 0, so a caller that must tell them from
// a true 0 has to look for the key itself, as Gather does for the index.
double LineNumber(const nlohmann::json& line, const char* key) {
    auto found = line.find(key);
    return found != line.end() && found->is_number() ? found->get<double>() : 0;
}

} // namespace App::Sim
