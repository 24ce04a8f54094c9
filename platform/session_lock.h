// One data set, one package session: an advisory lock on a data directory, taken by the first
// program of a session that opens it and inherited by every program it starts.
#pragma once

#include <string>

namespace spc {

// Takes or confirms this session's lock on the directory (the one a symbolic link leads to):
// 0 when this session holds it (now or already, also when inherited across program starts),
// EWOULDBLOCK when another session holds it, another errno value when the directory cannot
// be locked at all.
int LockSessionDir(const std::string& host_dir);

// Gives the lock up, as the end of the session's last program does (tests that play two
// sessions in one process use it).
void ReleaseSessionLock();

// The environment variable that carries the lock's descriptor number to the programs a
// session starts.
inline constexpr char kSessionLockVariable[] = "SPC_SESSION_LOCK_FD";

}  // namespace spc
