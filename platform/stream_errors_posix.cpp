// The run-time errors of a failed read or write of a redirected stream, from
// the error numbers of POSIX.
#include <cerrno>

#include "console/run_time_error.h"
#include "platform/stream_error_number.h"

int StreamErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case EAGAIN: return kDeviceTimeout;
    case EIO: return kDeviceFault;
    case ENOSPC:
    case EFBIG: return kDiskFull;  // a file at the size limit (ulimit -f) takes no more, as a full disk
    case EACCES:
    case EPERM:
    case EROFS: return kPermissionDenied;
    case ENXIO:
    case ENODEV: return kDeviceUnavailable;
    case ENOMEDIUM:
    case EMEDIUMTYPE: return kDiskMediaError;
    default: return kDeviceIoError;
  }
}
