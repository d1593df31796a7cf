// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up sequence that brings the main window up, and the two ways the
// run ends. Nothing here ends the process: the results and the end handler
// let main() (or a test) decide what ending means.
#pragma once

#include "app/windows.h"
#include "forms/pro/form1.h"
#include "platform/messages.h"
#include "platform/qt/single_instance.h"
#include "settings/settings.h"

#include <functional>

#include "state/state.h"

namespace app {

using program::State;

enum class StartResult {
  Running,         // the main window is shown
  AlreadyRunning,  // another copy runs: its message was shown, nothing else happened
  NoDictionary,    // PRO.MDB did not open: its message was shown, the window stays hidden
};

// Copies the values read from the settings file into the state. A value
// outside its valid range (a language outside 1..6, a list length outside
// 10..200) becomes its key's default, since it would name an index or a
// picture that does not exist.
void ApplySettingsValues(State& state, const settings::Settings& values);
// The values to write: the state's, with OnTop -1 when the window stays on
// top and 0 otherwise.
settings::Settings SettingsValues(const State& state);

// The start-up sequence, from the running-copy check to showing the window.
// instance is tried first; when another process holds it the sequence stops
// there. The settings are read from the current directory, and so are the
// two databases.
StartResult RunStartup(State& state, Windows& windows, platform::Messages& messages,
                       platform::SingleInstance& instance);

// The shutdown sequence: the settings from the state, always-on-top among
// them, go to GLOSSA.INI of the current directory.
void WriteProgramSettings(const State& state);

// Wires the two ways out of a running window: closing it through its frame
// writes the settings and calls end(0); the Exit command calls end(0) without
// writing them. A pending explanation is saved first in both cases (by the window).
void ConnectShutdown(State& state, forms::Form1& form, const std::function<void(int)>& end);

}  // namespace app
