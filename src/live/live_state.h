// SPDX-License-Identifier: GPL-3.0-or-later
// What the live page shows, as the JSON that /state.json serves and every WebSocket message carries.
// Read from the pitch log and the figures the main window's panel shows; window-free.
#pragma once

#include "log/pitch_log.h"

#include "season/workload.h"

#include <QByteArray>
#include <QJsonValue>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pitch {

// What the log does not hold: the change counter, the pitch limit in force, and the rest warning for
// the pitcher on the mound.
struct LiveFacts {
    std::uint64_t seq = 0;
    int pitch_limit = 0; // 0: none
    std::optional<std::string> rest_warning;
    QJsonValue workload = QJsonValue::Null; // see workload_json; null: no season library
};

// The workload table of a date as the state carries it.
QJsonValue workload_json(const std::string& date, const std::vector<WorkloadRow>& rows);

// The whole state, compact JSON in UTF-8 (fields in the README).
QByteArray live_state_json(const PitchLog& log, const LiveFacts& facts);

} // namespace pitch
