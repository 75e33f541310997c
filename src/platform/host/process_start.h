#pragma once
// What the program sets up before anything else, so that the way it was started cannot turn
// a failing write into a hang or a silent death.
namespace keno {

// Opens /dev/null on any of descriptors 0 to 2 that is closed, so that no file the program
// opens later (the picks file, the trace, the X connection) takes their place and receives
// what is meant for standard error. Ignores SIGPIPE and SIGXFSZ, so that a write to a closed
// pipe or past the file size limit fails with EPIPE or EFBIG and is reported as any failed
// write is, where the signal would kill the program without a word.
void PrepareProcess();

}  // namespace keno
