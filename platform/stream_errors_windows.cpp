// The run-time errors of a failed read or write of a redirected stream, from
// the system error codes of Windows: the kinds of failure of the devices and
// disks that the errors name.
#include <windows.h>

#include "console/run_time_error.h"
#include "platform/stream_error_number.h"

int StreamErrorNumber(int failure) {
  switch (static_cast<DWORD>(failure)) {
    case ERROR_SEM_TIMEOUT:
    case ERROR_TIMEOUT: return kDeviceTimeout;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT: return kDeviceFault;
    case ERROR_OUT_OF_PAPER: return kOutOfPaper;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return kDiskFull;
    case ERROR_WRITE_PROTECT:
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return kPermissionDenied;
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_UNIT:
    case ERROR_DEV_NOT_EXIST: return kDeviceUnavailable;
    case ERROR_NOT_READY: return kDiskNotReady;
    case ERROR_NOT_DOS_DISK:
    case ERROR_UNRECOGNIZED_MEDIA:
    case ERROR_NO_MEDIA_IN_DRIVE: return kDiskMediaError;
    default: return kDeviceIoError;
  }
}
