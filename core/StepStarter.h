// The step starter: turns one ProgramStep into card commands. It converts the distances and
// speeds of the slots that the command code uses from the user unit of each slot's axis to
// pulses, keeps the commanded position of every axis it moves, and calls the dispatcher's
// operations for the code: speeds or profile first, then the move. It never waits for the card
// and examines no card result. Runs on the motion tick's thread.
#pragma once

#include <atomic>

#include "core/ProgramStep.h"
#include "core/Units.h"

// Commanded position of each axis (user units, by axis number), relative to the encoder zero
// latched at Start: point-to-point and linear steps add their distances; homing zeroes it; the
// control form's Start zeroes it on the GUI thread while no runner is active.
extern std::atomic<double> g_CmdPos[kEngineAxes];

// Starts the step. A code outside the known set, or a step whose used slots name an axis
// outside 1-8, issues nothing and changes no commanded position. A step whose values cannot
// become motion (RefuseStep, MotionValues.h) issues nothing either and gives false.
bool StartStep(const ProgramStep& step);
// Sets the path speed of the next interpolated move of step (two, three or four axes, or an arc
// on slots 0 and 1): each slot's share of the path speed in its own pulses, combined into one
// vector speed (constant codes) or profile (fast codes). A path of no length, or another code,
// sets nothing.
void SetVectorSpeed(const ProgramStep& step);
