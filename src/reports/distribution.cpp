// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/distribution.h"

#include "text/share.h"
#include "text/text_file.h"

namespace pitch {
namespace {

constexpr std::string_view kDash = "---------------------";
constexpr std::string_view kIndent = "              ";
constexpr std::string_view kGap = "  ";
constexpr std::string_view kNameCaption = "投手名字：";
constexpr std::string_view kHandCaption = "投球方式：";

// A code outside the table's range keeps the pitch out of that table only.
void bump(std::span<std::int32_t> all, std::span<std::int32_t> hit, std::int32_t code, bool match) {
    if (code < 1 || code >= static_cast<std::int32_t>(all.size()))
        return;
    ++all[code];
    if (match)
        ++hit[code];
}

// One value's section: its label, a dash line, a data line per code that occurred with the value (its
// numbers into `counts`), a dash line. Every visited cell is cleared so that the next value counts afresh.
void append_section(std::vector<std::string>& text, std::vector<ShareCount>& counts, std::string_view label,
                    std::span<std::int32_t> hit, std::span<std::int32_t> all, const CodeGroup& codes) {
    text.emplace_back(label);
    text.emplace_back(kDash);
    for (std::int32_t k = 1; k < static_cast<std::int32_t>(hit.size()); ++k) {
        if (hit[k] > 0 && all[k] > 0) {
            counts.push_back({text.size(), codes.label(k), hit[k], all[k]});
            text.push_back(res_data_line(codes.label(k), hit[k], all[k]));
        }
        hit[k] = 0;
        all[k] = 0;
    }
    text.emplace_back(kDash);
}

} // namespace

std::string res_data_line(std::string_view label, std::int32_t n, std::int32_t t) {
    std::string line;
    line.reserve(kIndent.size() + label.size() + kGap.size() + 24); // the count, its brackets and the share
    line += kIndent;
    line += label;
    line += '(';
    line += std::to_string(n);
    line += ')';
    line += kGap;
    line += share_field(n, t);
    return line;
}

void Distribution::clear_res() {
    res_ball.fill(0);
    res_pos.fill(0);
    res_ball_all.fill(0);
    res_pos_all.fill(0);
}

void Distribution::count_span(PitchLog::Span span, Field f, std::int32_t v) {
    for (int i = span.first; i <= span.last; ++i) {
        const PitchRecord& r = log_.pitch_rec[i];
        const bool match = field_of(r, f) == v;
        bump(res_ball_all, res_ball, r.ball, match);
        bump(res_pos_all, res_pos, r.pos, match);
    }
}

void Distribution::count_res(Field f, std::int32_t v, std::int32_t p) {
    count_span(log_.span_of(p), f, v);
}

ResBlock Distribution::build_res(std::int32_t c, std::int32_t p) {
    const ResCondition& cond = res_conditions.at(c - 1);
    // A pitcher who owns no pitch has an empty name and hand 0, which has no label: his lines end
    // after the captions.
    const std::vector<std::string> header{
        std::string(kNameCaption) + log_.pitcher_name.at(p), std::string(kDash),
        std::string(kHandCaption) + std::string(RadioGroup_st.label(log_.pitcher_hand.at(p))),
        std::string(kDash)};
    ResBlock block{header, header, {}, {}};

    clear_res();
    const PitchLog::Span span = log_.span_of(p); // found once, counted once per value
    for (std::int32_t v = 1; v <= cond.value_n; ++v) {
        count_span(span, cond.field, v);
        const std::string_view label = cond.values->label(v);
        append_section(block.ball, block.ball_counts, label, res_ball, res_ball_all, RadioGroup_ball);
        append_section(block.pos, block.pos_counts, label, res_pos, res_pos_all, RadioGroup_pos);
    }
    return block;
}

std::string res_block_name(std::int32_t c, std::int32_t k, std::string_view name, std::string_view part) {
    std::string block = std::string(res_conditions.at(c - 1).name) + "之" + std::to_string(k) + "之";
    block += name;
    block += "之";
    block += part;
    return block;
}

std::string res_file_name(const std::string& base, std::int32_t c, std::int32_t k, std::string_view name,
                          std::string_view part) {
    const std::string path = base + res_block_name(c, k, name, part) + ".txt";
    check_name_piece(name, path);
    return path;
}

} // namespace pitch
