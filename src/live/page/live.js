// SPDX-License-Identifier: GPL-3.0-or-later
"use strict";
// The live page: shows the state the program sends over its WebSocket, reconnects by itself, and keeps
// the viewer's own choice of batters for the zone map. Text only ever goes in as text.
(function () {
  const token = new URLSearchParams(location.search).get("t") || "";
  const $ = (id) => document.getElementById(id);
  let state = null;
  let zone = "zone"; // the viewer's choice: zone, zone_left or zone_right
  let delay = 500;

  function set(id, value) {
    $(id).textContent = value;
  }

  function item(list, text) {
    const li = document.createElement("li");
    li.textContent = text;
    list.appendChild(li);
    return li;
  }

  function pitchText(p) {
    return p.type + " " + p.location + " " + p.call + (p.status === "未揮棒" ? "" : " " + p.status);
  }

  function render() {
    if (!state) return;
    const g = state.game;
    const head = [g.date, g.team && g.opponent ? g.team + " 對 " + g.opponent : g.team || g.opponent,
                  g.venue, g.level].filter((x) => x);
    set("game", head.length ? head.join("　") : "即時畫面");
    set("inning", state.inning);
    set("outs", state.outs);
    set("count", state.balls + "-" + state.strikes);
    set("game-pitches", state.game_pitches);

    const p = state.pitcher;
    set("pitcher", (p.name || "（未命名）") + (p.hand ? " " + p.hand : ""));
    const rest = $("rest");
    rest.hidden = !p.rest_warning;
    rest.textContent = p.rest_warning || "";
    set("pitches", p.pitches);
    $("pitches").className = p.limit === "ok" ? "" : "limit-" + p.limit;
    set("strike-rate", p.strike_rate);
    set("first-pitch", p.first_pitch_strikes + "/" + p.first_pitches);
    set("batters", p.batters);
    set("whiffs", p.whiffs);
    set("hits", p.hits);
    set("vs-left", p.vs_left.pitches + " 球 " + p.vs_left.strike_rate);
    set("vs-right", p.vs_right.pitches + " 球 " + p.vs_right.strike_rate);

    const rows = state[zone];
    const most = Math.max(1, ...rows.flat());
    const body = $("zone");
    rows.forEach((row, r) => row.forEach((n, c) => {
      const cell = body.rows[r].cells[c + 1];
      cell.textContent = n;
      cell.style.backgroundColor = "rgba(198, 40, 40, " + (0.08 + 0.6 * n / most).toFixed(2) + ")";
    }));

    set("batter", state.batter.text);
    const apps = $("appearances");
    apps.replaceChildren();
    state.batter.appearances.forEach((a) => {
      const li = item(apps, "第 " + a.inning + " 局　投手 " + a.pitcher + "：" + a.result);
      const ol = document.createElement("ol");
      a.pitches.forEach((q) => item(ol, pitchText(q)));
      li.appendChild(ol);
    });
    if (!state.batter.appearances.length) item(apps, "今天還沒投過");

    renderWorkload();

    const last = $("last");
    last.replaceChildren();
    state.last_pitches.forEach((q) => item(last, "#" + q.no + " " + pitchText(q) + "（" + q.batter + "）"));
  }

  // The workload table of the window of the same name, for today; none without a season library.
  function renderWorkload() {
    const w = state.workload;
    const none = $("workload-none");
    const body = $("workload");
    body.replaceChildren();
    none.hidden = !!(w && w.rows.length);
    if (!w) {
      none.textContent = "沒有球季比賽庫，無法列出投手工作量。";
      return;
    }
    set("workload-title", "投手工作量（" + w.date + "）");
    none.textContent = "比賽庫中沒有在這天以前出賽的投手。";
    w.rows.forEach((r) => {
      const tr = body.insertRow();
      tr.className = r.may_pitch ? "" : "rest";
      [r.pitcher, r.last_date, r.last_day_pitches, r.rest_days, r.eligible_on, r.may_pitch ? "可" : "不可"]
        .forEach((v) => (tr.insertCell().textContent = v));
    });
  }

  function down(text) {
    const conn = $("conn");
    conn.hidden = false;
    conn.textContent = text;
  }

  function connect() {
    const scheme = location.protocol === "https:" ? "wss:" : "ws:";
    const socket = new WebSocket(scheme + "//" + location.host + "/live?t=" + encodeURIComponent(token));
    socket.onopen = () => {
      delay = 500;
      $("conn").hidden = true;
    };
    socket.onmessage = (e) => {
      state = JSON.parse(e.data);
      render();
    };
    socket.onclose = () => {
      // A link that was replaced never works again; anything else is tried again, less and less often.
      fetch("/state.json?t=" + encodeURIComponent(token), { cache: "no-store" })
        .then((r) => (r.status === 403 ? "gone" : "retry"), () => "retry")
        .then((why) => {
          if (why === "gone") return down("這個連結已換新，請向記錄員索取新的連結。");
          down("連線中斷，重新連線中…");
          setTimeout(connect, delay);
          delay = Math.min(delay * 2, 10000);
        });
    };
  }

  $("sides").addEventListener("click", (e) => {
    const side = e.target.dataset && e.target.dataset.side;
    if (!side) return;
    zone = side;
    for (const b of $("sides").children) b.classList.toggle("on", b === e.target);
    render();
  });
  $("tabs").addEventListener("click", (e) => {
    const tab = e.target.dataset && e.target.dataset.tab;
    if (!tab) return;
    for (const b of $("tabs").children) b.classList.toggle("on", b === e.target);
    for (const id of ["page-game", "page-workload"]) $(id).hidden = id !== tab;
  });
  connect();
})();
