#pragma once
// The message database beside the program, opened at start-up and held.

namespace kp {

// Opens the file named by INI key "VXMSG" of section "PARAM" ("VXMSG.MDB"
// when empty) in the program folder, read-only, into gMsgCN. A missing file
// shows an information box and gives False. A file that is not an SQLite
// database (a Jet file, which this system cannot open) gives False with an
// error record "InitMsgDB" and no box. Other failures show the warning box
// "InitMsgDB".
bool InitMsgDB();

}  // namespace kp
