// The command line's run: the cones asked for (one, or a batch of data files), the names of
// the files written for each, and the exit status.
#pragma once

#include <QStringList>
#include <iosfwd>

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  // a cone was refused; the others were done
inline constexpr int kExitUsage = 2;  // a usage error, or a file that could not be read or written

// Runs the command line on the arguments that follow the program's name, writing results to
// `out` and messages to `err`; returns the exit status.
int run_cli(const QStringList& args, std::ostream& out, std::ostream& err);
