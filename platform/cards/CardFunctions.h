// The card function libraries' interface: the signature of every function that Vexo calls, and
// each model's list of exported names in binding order. The libraries of this folder define their
// exports from it; the program's core binds them by it.
//
// Integers are 32-bit signed and real numbers 64-bit doubles. A distance is a whole number of
// pulses (int) for ZRV31 and ZRV32 and a double for ZRV4410; the absolute position is written
// through a pointer to the same type. Names that Vexo never calls are bound and kept untyped.
#pragma once

#include "platform/win32/Win32Types.h"

// X(result, name, (parameters), (arguments)) for every function that Vexo calls, written for a
// model whose distance type is DIST: first those that the dispatcher passes on by its general
// rule, then the three whose dispatch has rules of its own.
#define CARD_CALLED_FUNCTIONS(X, DIST) \
  CARD_CALLED_FUNCTIONS_GENERAL(X, DIST) CARD_CALLED_FUNCTIONS_OWN_RULES(X, DIST)

#define CARD_CALLED_FUNCTIONS_OWN_RULES(X, DIST) \
  X(int, checkin_bit, (int card, int bit), (card, bit)) \
  X(int, get_abs_pos, (int axis, DIST* pos), (axis, pos)) \
  X(int, get_encoder, (int axis, int* count), (axis, count))

#define CARD_CALLED_FUNCTIONS_GENERAL(X, DIST)                                                          \
  X(int, auto_set, (), ())                                                                       \
  X(int, init_board, (), ())                                                                     \
  X(int, set_maxspeed, (int axis, double speed), (axis, speed))                                  \
  X(int, set_conspeed, (int axis, double speed), (axis, speed))                                  \
  X(int, set_profile, (int axis, double startSpeed, double maxSpeed, double accel),              \
    (axis, startSpeed, maxSpeed, accel))                                                         \
  X(int, set_vector_conspeed, (double speed), (speed))                                           \
  X(int, set_vector_profile, (double startSpeed, double maxSpeed, double accel),                 \
    (startSpeed, maxSpeed, accel))                                                               \
  X(int, reset_pos, (int axis), (axis))                                                          \
  X(int, set_encoder_mode, (int axis, int mode, int multiple, int count), (axis, mode, multiple, count)) \
  X(int, set_outmode, (int axis, int mode, int logic), (axis, mode, logic))                      \
  X(int, set_home_mode, (int axis, int mode), (axis, mode))                                      \
  X(int, enable_sd, (int axis, int flag), (axis, flag))                                          \
  X(int, enable_el, (int axis, int flag), (axis, flag))                                          \
  X(int, enable_org, (int axis, int flag), (axis, flag))                                         \
  X(int, enable_alm, (int axis, int flag), (axis, flag))                                         \
  X(int, set_sd_logic, (int axis, int level), (axis, level))                                     \
  X(int, set_el_logic, (int axis, int level), (axis, level))                                     \
  X(int, set_org_logic, (int axis, int level), (axis, level))                                    \
  X(int, set_alm_logic, (int axis, int level), (axis, level))                                    \
  X(int, con_pmove, (int axis, DIST dist), (axis, dist))                                         \
  X(int, fast_pmove, (int axis, DIST dist), (axis, dist))                                        \
  X(int, con_pmove2, (int axis1, DIST dist1, int axis2, DIST dist2), (axis1, dist1, axis2, dist2)) \
  X(int, fast_pmove2, (int axis1, DIST dist1, int axis2, DIST dist2), (axis1, dist1, axis2, dist2)) \
  X(int, con_pmove3, (int axis1, DIST dist1, int axis2, DIST dist2, int axis3, DIST dist3),      \
    (axis1, dist1, axis2, dist2, axis3, dist3))                                                  \
  X(int, fast_pmove3, (int axis1, DIST dist1, int axis2, DIST dist2, int axis3, DIST dist3),     \
    (axis1, dist1, axis2, dist2, axis3, dist3))                                                  \
  X(int, con_pmove4,                                                                             \
    (int axis1, DIST dist1, int axis2, DIST dist2, int axis3, DIST dist3, int axis4, DIST dist4),\
    (axis1, dist1, axis2, dist2, axis3, dist3, axis4, dist4))                                    \
  X(int, fast_pmove4,                                                                            \
    (int axis1, DIST dist1, int axis2, DIST dist2, int axis3, DIST dist3, int axis4, DIST dist4),\
    (axis1, dist1, axis2, dist2, axis3, dist3, axis4, dist4))                                    \
  X(int, con_line2, (int axis1, DIST dist1, int axis2, DIST dist2), (axis1, dist1, axis2, dist2)) \
  X(int, fast_line2, (int axis1, DIST dist1, int axis2, DIST dist2), (axis1, dist1, axis2, dist2)) \
  X(int, con_line3, (int axis1, DIST dist1, int axis2, DIST dist2, int axis3, DIST dist3),       \
    (axis1, dist1, axis2, dist2, axis3, dist3))                                                  \
  X(int, fast_line3, (int axis1, DIST dist1, int axis2, DIST dist2, int axis3, DIST dist3),      \
    (axis1, dist1, axis2, dist2, axis3, dist3))                                                  \
  X(int, con_line4,                                                                              \
    (int axis1, DIST dist1, int axis2, DIST dist2, int axis3, DIST dist3, int axis4, DIST dist4),\
    (axis1, dist1, axis2, dist2, axis3, dist3, axis4, dist4))                                    \
  X(int, fast_line4,                                                                             \
    (int axis1, DIST dist1, int axis2, DIST dist2, int axis3, DIST dist3, int axis4, DIST dist4),\
    (axis1, dist1, axis2, dist2, axis3, dist3, axis4, dist4))                                    \
  X(int, open_list, (), ())                                                                      \
  X(int, close_list, (), ())                                                                     \
  X(int, arc_center, (int axis1, int axis2, double center1, double center2, double angle),       \
    (axis1, axis2, center1, center2, angle))                                                     \
  X(int, fast_arc_center, (int axis1, int axis2, double center1, double center2, double angle),  \
    (axis1, axis2, center1, center2, angle))                                                     \
  X(int, set_ellipse_ratio, (double ratio), (ratio))                                             \
  X(int, fast_hmove, (int axis, int dir), (axis, dir))                                           \
  X(int, fast_hmove4,                                                                            \
    (int axis1, int dir1, int axis2, int dir2, int axis3, int dir3, int axis4, int dir4),        \
    (axis1, dir1, axis2, dir2, axis3, dir3, axis4, dir4))                                        \
  X(int, con_vmove, (int axis, int dir), (axis, dir))                                            \
  X(int, fast_vmove, (int axis, int dir), (axis, dir))                                           \
  X(int, con_vmove2, (int axis1, int dir1, int axis2, int dir2), (axis1, dir1, axis2, dir2))     \
  X(int, fast_vmove2, (int axis1, int dir1, int axis2, int dir2), (axis1, dir1, axis2, dir2))    \
  X(int, con_vmove3, (int axis1, int dir1, int axis2, int dir2, int axis3, int dir3),            \
    (axis1, dir1, axis2, dir2, axis3, dir3))                                                     \
  X(int, fast_vmove3, (int axis1, int dir1, int axis2, int dir2, int axis3, int dir3),           \
    (axis1, dir1, axis2, dir2, axis3, dir3))                                                     \
  X(int, con_vmove4,                                                                             \
    (int axis1, int dir1, int axis2, int dir2, int axis3, int dir3, int axis4, int dir4),        \
    (axis1, dir1, axis2, dir2, axis3, dir3, axis4, dir4))                                        \
  X(int, fast_vmove4,                                                                            \
    (int axis1, int dir1, int axis2, int dir2, int axis3, int dir3, int axis4, int dir4),        \
    (axis1, dir1, axis2, dir2, axis3, dir3, axis4, dir4))                                        \
  X(int, sudden_stop, (int axis), (axis))                                                        \
  X(int, decel_stop, (int axis), (axis))                                                         \
  X(int, sudden_stop_list, (), ())                                                               \
  X(int, decel_stop_list, (), ())                                                                \
  X(int, move_pause, (int word), (word))                                                         \
  X(int, move_resume, (int word), (word))                                                        \
  X(int, outport_bit, (int card, int bit, int level), (card, bit, level))                        \
  X(double, get_rate, (int axis), (axis))                                                        \
  X(int, check_done, (int axis), (axis))                                                         \
  X(int, check_limit, (int axis), (axis))                                                        \
  X(int, check_home, (int axis), (axis))                                                         \
  X(int, check_SD, (int axis), (axis))                                                           \
  X(int, check_alarm, (int axis), (axis))                                                        \
  X(int, get_cur_dir, (int axis), (axis))                                                        \
  X(int, set_getpos_mode, (int axis, int mode), (axis, mode))                                    \
  X(int, reset_enc_pos, (int axis), (axis))                                                      \
  X(int, enable_input_mode, (int word1, int word2), (word1, word2))                              \
  X(int, set_im_deadband, (int word1, int word2, int word3), (word1, word2, word3))              \
  X(int, set_steps_pr, (int word1, int word2), (word1, word2))                                   \
  X(int, set_enc_thread, (int word1, int word2), (word1, word2))                                 \
  X(int, get_lib_ver, (int* major, int* minor, int* release), (major, minor, release))          \
  X(int, get_sys_ver, (int* major, int* minor, int* release), (major, minor, release))          \
  X(int, get_card_ver, (int card, int* type, int* major, int* minor, int* release),             \
    (card, type, major, minor, release))

// Pointer types of the called functions: cardfn::pulses for ZRV31 and ZRV32, cardfn::real for
// ZRV4410.
#define CARD_FUNCTION_POINTER_TYPE(result, name, params, args) using name = result(WINAPI*) params;
namespace cardfn {
struct pulses {
  CARD_CALLED_FUNCTIONS(CARD_FUNCTION_POINTER_TYPE, int)
};
struct real {
  CARD_CALLED_FUNCTIONS(CARD_FUNCTION_POINTER_TYPE, double)
};
}  // namespace cardfn
#undef CARD_FUNCTION_POINTER_TYPE

// Each model's exported names in binding order: C(name) for a function that Vexo calls, U(name)
// for one that is bound and kept but never called.
// ZRV31: 76 names.
#define ZRV31_FUNCTIONS(C, U) \
  C(auto_set) C(init_board) U(get_max_axe) U(get_board_num) U(get_axe) C(set_outmode) \
  C(set_maxspeed) C(set_conspeed) U(get_conspeed) C(set_profile) U(get_profile) \
  C(set_vector_conspeed) C(set_vector_profile) U(get_vector_conspeed) U(get_vector_profile) \
  C(get_rate) C(con_pmove) C(fast_pmove) C(con_pmove2) C(fast_pmove2) C(con_pmove3) \
  C(fast_pmove3) C(con_vmove) C(fast_vmove) C(con_vmove2) C(fast_vmove2) C(con_vmove3) \
  C(fast_vmove3) U(con_hmove) C(fast_hmove) U(con_hmove2) U(fast_hmove2) U(con_hmove3) \
  U(fast_hmove3) C(con_line2) C(con_line3) C(fast_line2) C(fast_line3) C(sudden_stop) \
  U(sudden_stop2) U(sudden_stop3) C(decel_stop) U(decel_stop2) U(decel_stop3) U(set_abs_pos) \
  C(reset_pos) U(reset_cmd_counter) U(set_dir) C(enable_sd) C(set_sd_logic) C(set_el_logic) \
  C(set_org_logic) C(set_alm_logic) C(get_abs_pos) U(get_rel_pos) C(get_cur_dir) \
  U(check_status) C(check_done) C(check_limit) C(check_home) C(check_SD) C(check_alarm) \
  U(get_cmd_counter) U(checkin_byte) C(checkin_bit) C(outport_bit) U(outport_byte) \
  U(set_backlash) U(start_backlash) U(end_backlash) U(change_speed) U(Outport) U(Inport) \
  C(get_lib_ver) C(get_sys_ver) C(get_card_ver)

// ZRV32: 99 names.
#define ZRV32_FUNCTIONS(C, U) \
  C(auto_set) C(init_board) U(get_max_axe) U(get_board_num) U(get_axe) C(set_outmode) \
  C(set_home_mode) C(set_maxspeed) C(set_conspeed) U(get_conspeed) C(set_profile) \
  U(get_profile) C(set_vector_conspeed) C(set_vector_profile) U(get_vector_conspeed) \
  U(get_vector_profile) C(get_rate) C(con_pmove) C(fast_pmove) C(con_pmove2) C(fast_pmove2) \
  C(con_pmove3) C(fast_pmove3) C(con_pmove4) C(fast_pmove4) C(con_vmove) C(fast_vmove) \
  C(con_vmove2) C(fast_vmove2) C(con_vmove3) C(fast_vmove3) C(con_vmove4) C(fast_vmove4) \
  U(con_hmove) C(fast_hmove) U(con_hmove2) U(fast_hmove2) U(con_hmove3) U(fast_hmove3) \
  U(con_hmove4) C(fast_hmove4) C(con_line2) C(con_line3) C(con_line4) C(fast_line2) \
  C(fast_line3) C(fast_line4) U(change_pos) C(sudden_stop) U(sudden_stop2) U(sudden_stop3) \
  U(sudden_stop4) C(decel_stop) U(decel_stop2) U(decel_stop3) U(decel_stop4) U(set_abs_pos) \
  C(reset_pos) C(reset_enc_pos) U(reset_cmd_counter) C(set_getpos_mode) C(set_encoder_mode) \
  U(set_dir) C(enable_sd) C(enable_el) C(enable_org) C(set_sd_logic) C(set_el_logic) \
  C(set_org_logic) C(set_alm_logic) C(get_abs_pos) U(get_rel_pos) C(get_encoder) \
  C(get_cur_dir) U(check_status) C(check_done) C(check_limit) C(check_home) C(check_SD) \
  C(check_alarm) U(get_cmd_counter) U(checkin_byte) C(checkin_bit) C(outport_bit) \
  U(outport_byte) U(check_SFR) U(set_backlash) U(start_backlash) U(end_backlash) \
  U(change_speed) U(change_accel) U(Outport) U(Inport) U(set_ramp_flag) C(get_lib_ver) \
  C(get_sys_ver) C(get_card_ver) U(enable_io_pos) U(set_io_pos)

// ZRV4410: 172 names.
#define ZRV4410_FUNCTIONS(C, U) \
  C(auto_set) C(init_board) U(set_unit_flag) C(set_outmode) C(set_home_mode) U(set_dir) \
  C(enable_sd) C(enable_el) C(enable_org) C(enable_alm) C(set_sd_logic) C(set_el_logic) \
  C(set_org_logic) C(set_alm_logic) C(set_getpos_mode) C(set_encoder_mode) C(open_list) \
  C(close_list) U(add_list) U(start_lookahead) U(end_lookahead) C(set_maxspeed) \
  C(set_conspeed) C(set_vector_conspeed) C(set_profile) C(set_vector_profile) \
  U(c_set_vector_profile) U(c_set_max_accel) U(c_set_multiple) U(c_set_curve_vertex) \
  C(set_ellipse_ratio) U(set_s_curve) U(set_s_section) U(set_abs_pos) C(reset_pos) U(set_unit) \
  C(set_steps_pr) C(set_enc_thread) C(con_pmove) C(con_pmove2) C(con_pmove3) C(con_pmove4) \
  U(con_pmove_to) C(fast_pmove) C(fast_pmove2) C(fast_pmove3) C(fast_pmove4) U(fast_pmove_to) \
  C(con_vmove) C(con_vmove2) C(con_vmove3) C(con_vmove4) C(fast_vmove) C(fast_vmove2) \
  C(fast_vmove3) C(fast_vmove4) U(con_hmove) U(con_hmove2) U(con_hmove3) U(con_hmove4) \
  C(fast_hmove) U(fast_hmove2) U(fast_hmove3) C(fast_hmove4) C(con_line2) C(con_line3) \
  C(con_line4) U(con_linen_to) C(fast_line2) C(fast_line3) C(fast_line4) U(fast_linen_to) \
  C(arc_center) U(arc_final) C(fast_arc_center) U(helical_move) C(sudden_stop) U(sudden_stop2) \
  U(sudden_stop3) U(sudden_stop4) C(sudden_stop_list) C(decel_stop) U(decel_stop2) \
  U(decel_stop3) U(decel_stop4) C(decel_stop_list) C(move_pause) U(move_pause_list) \
  C(move_resume) U(move_resume_list) U(delay_time) U(checkin_byte) C(checkin_bit) \
  C(outport_bit) U(outport_byte) U(check_sfr) U(check_sfr_bit) U(Outport) U(Inport) \
  U(set_backlash) U(start_backlash) U(end_backlash) U(set_watchdog_time) U(reset_watchdog) \
  U(start_watchdog) U(stop_watchdog) U(get_watchdog_status) U(enable_io_pos) \
  U(set_poscmp_source) U(set_io_pos) U(enable_lock_enc) U(reset_locked_flag) \
  U(get_locked_flag) U(get_locked_encoder) U(enable_gear) U(enable_handwheel) \
  U(enable_softlimit) U(set_softlimit) U(set_softlimit_data) U(check_softlimit) \
  U(enable_poserr_limit) U(set_poserr_limit) U(get_poserr_limit) C(enable_input_mode) \
  C(set_im_deadband) U(enable_isr) U(set_isr_routine) U(set_isr_factor) U(get_isr_event) \
  U(set_ramp) U(change_speed) U(change_pos) U(set_tan_flag) U(set_tan_initpos) U(set_tan_map) \
  U(set_tan_axis) U(set_tan_profile) U(set_tan_stopangle) U(set_tan_io) U(get_tan_lastpos) \
  U(get_max_axe) U(get_board_num) U(get_axe) U(get_unit) U(check_IC) C(get_abs_pos) \
  U(get_rel_pos) C(get_encoder) U(get_done_source) C(get_cur_dir) U(get_conspeed) \
  U(get_profile) U(get_vector_conspeed) U(get_vector_profile) C(get_rate) U(check_status) \
  C(check_done) C(check_limit) C(check_home) C(check_SD) C(check_alarm) U(check_delay_status) \
  U(get_cmd_counter) U(reset_cmd_counter) U(set_cmd_counter) U(check_timer_num) C(get_lib_ver) \
  C(get_sys_ver) C(get_card_ver) U(get_err) U(get_last_err) U(reset_err)
