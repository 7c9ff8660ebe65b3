#include "tables/pitch_table.h"

#include "log/codes.h"
#include "text/text_file.h"

#include <algorithm>
#include <charconv>

namespace pitch {
namespace {

constexpr std::array<std::string_view, kFullColumns> kHeadings{
    "球數",       "局數",       "棒次",   "球種",   "球進壘位置", "好壞球", "打擊者狀態",
    "球擊出方向", "球擊出方式", "好球數", "壞球數", "出局狀態",   "投手"};
// The columns the short layout leaves out.
constexpr int kDirectionColumn = 7;
constexpr int kTrajectoryColumn = 8;

// The strikes and balls of the at-bat under way, followed pitch by pitch through the log. An at-bat is
// one batter in one inning: a third out made by a runner starts the same batter over in a new inning.
class AtBatCount {
  public:
    // The count before pitch i; call for every pitch in order.
    count_pair before(const PitchLog& log, int i) {
        if (log.pitch_batter[i] != batter_ || log.pitch_inning[i] != inning_) {
            batter_ = log.pitch_batter[i];
            inning_ = log.pitch_inning[i];
            now_ = {};
        }
        const count_pair before = now_;
        const PitchRecord& r = log.pitch_rec[i];
        if (r.gb == gb_code::strike) {
            // A foul never makes the third strike.
            if (!(r.player == status::foul && now_.strikes == 2))
                ++now_.strikes;
        } else {
            ++now_.balls; // intentional balls count as balls
        }
        return before;
    }

  private:
    std::int32_t batter_ = -1;
    std::int32_t inning_ = -1;
    count_pair now_;
};

std::string decimal(std::int32_t n) {
    char buf[16];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

TableRow make_row(const PitchLog& log, int i, count_pair count, Layout layout) {
    const PitchRecord& r = log.pitch_rec[i];
    TableRow row{decimal(i + 1),
                 decimal(log.pitch_inning[i]),
                 decimal(log.pitch_batter[i]),
                 std::string(RadioGroup_ball.label(r.ball)),
                 std::string(RadioGroup_pos.label(r.pos)),
                 std::string(RadioGroup_gb.label(r.gb)),
                 std::string(RadioGroup_player.label(r.player)),
                 std::string(RadioGroup_bp.label(r.bp)),
                 std::string(RadioGroup_bf.label(r.bf)),
                 decimal(count.strikes),
                 decimal(count.balls),
                 decimal(log.pitch_outs[i]),
                 log.pitcher_name[log.pitch_pitcher[i]]};
    if (layout == Layout::short_)
        row.erase(row.begin() + kDirectionColumn, row.begin() + kTrajectoryColumn + 1);
    return row;
}

} // namespace

std::vector<std::string_view> column_headings(Layout l) {
    std::vector<std::string_view> h(kHeadings.begin(), kHeadings.end());
    if (l == Layout::short_)
        h.erase(h.begin() + kDirectionColumn, h.begin() + kTrajectoryColumn + 1);
    return h;
}

std::optional<count_pair> decode_count(std::int32_t code) {
    static constexpr std::array<count_pair, 12> kCounts{
        {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}, {1, 1}, {2, 2}}};
    if (code < 1 || code > static_cast<std::int32_t>(kCounts.size()))
        return std::nullopt;
    return kCounts[code - 1];
}

std::vector<TableRow> build_table_rows(const pitch_table& table, const PitchLog& log, count_pair& pair) {
    std::vector<TableRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(table.rows_in(log), 0)));
    AtBatCount at_bat;
    for (int i = 0; i < log.pitch_n; ++i) {
        const count_pair counted = at_bat.before(log, i);
        if (!table.lists(log.pitch_rec[i]))
            continue;
        pair = decode_count(log.count_code[i]).value_or(counted);
        rows.push_back(make_row(log, i, pair, table.layout));
    }
    return rows;
}

void write_table_file(const std::string& path, const pitch_table& table, const std::vector<TableRow>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size() + 1);
    lines.emplace_back(table.header);
    for (const TableRow& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += '\t';
            line += row[c];
        }
        lines.push_back(std::move(line));
    }
    write_lines_file(path, lines);
}

} // namespace pitch
