// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/spray.h"

#include "log/codes.h"

#include <cmath>
#include <numbers>

namespace pitch {
namespace {

constexpr std::int32_t kLeft = 2, kCenter = 3, kRight = 4, kBehind = 5; // direction codes
constexpr std::int32_t kFly = 2, kLine = 3, kGround = 4;                // trajectory codes (kBunt: 5)

// The angles a sector spans, in degrees from the line to center field, toward first base positive.
struct Arc {
    double from, to;
};
constexpr std::array<Arc, 4> kSectorArcs{{{-45, -15}, {-15, 15}, {15, 45}, {140, 220}}}; // 左..背後

// How far from home plate a trajectory takes a ball, in feet, in fair ground and behind the plate.
struct Band {
    double near, far;
};
constexpr std::array<Band, 4> kTrajectoryBands{{{240, 330}, {150, 230}, {80, 140}, {15, 50}}}; // 高飛..短打
constexpr std::array<Band, 4> kBehindBands{{{58, 75}, {43, 56}, {28, 41}, {10, 26}}};
constexpr double kMarkGap = 14; // feet between the centres of two spread marks

constexpr double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Up to `n` places spread over the arc between the radii, row after row from the near one.
void spread(std::vector<SprayMark*>& group, Arc arc, Band band) {
    const std::size_t n = group.size();
    const double width = radians(arc.to - arc.from);
    // The gap shrinks until the rows hold them all; a few tries suffice for any game's count.
    for (double gap = kMarkGap;; gap *= 0.8) {
        const int rows = std::max(1, static_cast<int>((band.far - band.near) / gap));
        std::vector<int> holds(static_cast<std::size_t>(rows));
        std::size_t room = 0;
        for (int r = 0; r < rows; ++r) {
            const double radius = band.near + (band.far - band.near) * (r + 0.5) / rows;
            holds[static_cast<std::size_t>(r)] = std::max(1, static_cast<int>(radius * width / gap));
            room += static_cast<std::size_t>(holds[static_cast<std::size_t>(r)]);
        }
        if (room < n && gap > 0.5)
            continue;
        // Fill the rows in proportion to their room, so the marks cover the band evenly.
        std::size_t k = 0;
        for (int r = 0; r < rows && k < n; ++r) {
            const std::size_t left = n - k;
            std::size_t take =
                r + 1 == rows
                    ? left
                    : (left * static_cast<std::size_t>(holds[static_cast<std::size_t>(r)]) + room - 1) / room;
            take = std::min(take, left);
            room -= static_cast<std::size_t>(holds[static_cast<std::size_t>(r)]);
            const double radius = band.near + (band.far - band.near) * (r + 0.5) / rows;
            for (std::size_t j = 0; j < take; ++j, ++k) {
                const double a = radians(arc.from + (arc.to - arc.from) * (static_cast<double>(j) + 0.5) /
                                                        static_cast<double>(take));
                group[k]->x = radius * std::sin(a);
                group[k]->y = radius * std::cos(a);
            }
        }
        return;
    }
}

} // namespace

SprayMark spray_mark(int direction, int trajectory, int result, FieldSpot spot) {
    SprayMark m;
    m.direction = direction;
    m.trajectory = trajectory;
    m.spot = spot;
    const bool placed =
        direction >= kLeft && direction <= kBehind && trajectory >= kFly && trajectory <= kBunt;
    switch (placed ? result : 0) {
    case status::infield_hit:
    case status::outfield_hit:
    case status::home_run:
        m.outcome = SprayOutcome::hit;
        break;
    case status::error:
        m.outcome = SprayOutcome::error;
        break;
    case status::fly_out:
    case status::force_out:
    case status::double_play:
    case status::triple_play:
    case status::failed_bunt:
    case status::sac_fly:
    case status::fielders_choice: // someone was put out on the play
        m.outcome = SprayOutcome::out;
        break;
    default:
        break; // not in play, a foul among them
    }
    if (spot.set) {
        m.x = spot.x;
        m.y = spot.y;
    }
    return m;
}

std::int32_t sector_of(FieldSpot spot) {
    if (spot.y < 0)
        return kBehind;
    const double degrees =
        std::atan2(static_cast<double>(spot.x), static_cast<double>(spot.y)) * 180 / std::numbers::pi;
    if (degrees < kSectorArcs[0].to)
        return kLeft;
    return degrees <= kSectorArcs[1].to ? kCenter : kRight;
}

void place_marks(std::vector<SprayMark>& marks) {
    // The marks without a spot, by sector and trajectory, in their order.
    std::array<std::array<std::vector<SprayMark*>, 4>, 4> groups;
    for (SprayMark& m : marks) {
        if (m.spot.set) {
            m.x = m.spot.x;
            m.y = m.spot.y;
        } else if (m.in_play()) {
            groups[static_cast<std::size_t>(m.direction - kLeft)]
                  [static_cast<std::size_t>(m.trajectory - kFly)]
                      .push_back(&m);
        }
    }
    for (std::size_t s = 0; s < groups.size(); ++s)
        for (std::size_t t = 0; t < groups[s].size(); ++t) {
            if (groups[s][t].empty())
                continue;
            const bool behind = static_cast<std::int32_t>(s) + kLeft == kBehind;
            spread(groups[s][t], kSectorArcs[s], (behind ? kBehindBands : kTrajectoryBands)[t]);
        }
}

std::vector<SprayMark> spray_marks(const PitchLog& log, const SprayFilter& filter) {
    std::vector<SprayMark> marks;
    for (int i = 0; i < log.pitch_n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if ((filter.pitcher && log.pitch_pitcher[k] != filter.pitcher) ||
            (filter.slot && log.pitch_slot[k] != filter.slot))
            continue;
        const char bats = log.pitch_bat[k].bats;
        if ((filter.side == SideFilter::left && bats != 'L') ||
            (filter.side == SideFilter::right && bats != 'R'))
            continue;
        const PitchRecord& r = log.pitch_rec[k];
        SprayMark m = spray_mark(r.bp, r.bf, r.player, log.pitch_spot[k]);
        if (m.in_play())
            marks.push_back(m);
    }
    place_marks(marks);
    return marks;
}

double fence_feet(double degrees) {
    // 330 feet down the lines, 400 to center field, a smooth curve between.
    return 330 + 70 * std::cos(radians(2 * degrees));
}

} // namespace pitch
