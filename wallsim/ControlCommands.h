#pragma once
// Line commands of the control FIFO (WALLSIM_CONTROL) and of wallsim_command.
// Words are separated by blanks; numbers are decimal or 0x hex; a status is a
// number or names joined by '|' (present, active, ready, autodetect, camera,
// none). Empty lines and lines starting with '#' are ignored; a bad command is
// reported on stderr and changes nothing.
//
//   report <id> [width=N] [height=N] [rate=N] [interlaced=0|1] [status=S]
//                              apply the changes, then report the input's record
//                              as a changed stream (new-stream event set)
//   report-stray <id>          report a record with an id no input carries
//   signal <id> [width=N] [height=N] [rate=N] [interlaced=0|1]
//                              change the source without reporting it
//   status <id> <S>            replace the input's status bits
//   counters <id> <captured> <rendered>
//                              set the frame counters (they go on advancing)
//   camera-event <type> <id>   call the camera callback on the library's thread
//   force <EntryPoint> <value> force a result (0 = the call fails, doing nothing)
//   unforce <EntryPoint>|all   clear forced results
//   delay <EntryPoint> <ms>    the entry point waits that long before it runs, without
//                              holding the wall (0 = no wait); for races in the caller
//   camera-delay <ms>          delay of camera reports (default 20)
//   camera-silent on|off       camera operations complete but are never reported
//   camera-sync-reports on|off synchronous attach and detach are reported too
//   preview-grant <w> <h>      the size CreatePreviewSurface grants (0 0: normal)
//   preview-refuse on|off      CreatePreviewSurface fails
//   fill-answer one|count      a successful fill of records (GetEngines, QueryStreams,
//                              QueryNewStreams, GetInputModeList, ... with an array)
//                              returns 1 (one) or the number filled (count, default)
//   advance-time <ms>          move the wall's clock on
//   rendering on|off           paint the attached windows (default on)
//   reset                      discard the wall; the next call rebuilds it
#include <string>

class Session;

// Runs one line; true when it was a valid command (or empty) and succeeded.
bool RunControlCommand(Session& session, const std::string& line);
