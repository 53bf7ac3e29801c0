// The run-time error of a failed read or write of a stream.
#pragma once

// The error number for a failed read or write of a redirected stream, from
// the platform's code of the failure (errno on POSIX, GetLastError() on
// Windows).
int StreamErrorNumber(int failure);
