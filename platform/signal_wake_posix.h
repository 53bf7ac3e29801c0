// The POSIX signal events' wake pipe, which the byte input's wait watches.
#pragma once

// The descriptor that becomes readable when a signal has been recorded; -1
// when no handlers are installed.
int SignalWakeFd();
