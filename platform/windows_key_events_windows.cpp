// The Windows build checks the translation's own constants against the
// system's header.
#include "console/windows_key_events.h"

#include <windows.h>

namespace wk = windows_keys;

// The key codes reach the translation just as the console gives them, since QueueKeyEvent copies
// wVirtualKeyCode unchanged. A constant that differs from the system's stops the build here.
static_assert(wk::kCancel == VK_CANCEL && wk::kBack == VK_BACK && wk::kTab == VK_TAB &&
              wk::kClear == VK_CLEAR);
static_assert(wk::kReturn == VK_RETURN && wk::kShiftKey == VK_SHIFT && wk::kControlKey == VK_CONTROL);
static_assert(wk::kAltKey == VK_MENU && wk::kEscape == VK_ESCAPE && wk::kPrior == VK_PRIOR &&
              wk::kNext == VK_NEXT);
static_assert(wk::kEnd == VK_END && wk::kHome == VK_HOME && wk::kLeft == VK_LEFT && wk::kUp == VK_UP);
static_assert(wk::kRight == VK_RIGHT && wk::kDown == VK_DOWN && wk::kInsert == VK_INSERT &&
              wk::kDelete == VK_DELETE);
// Windows numbers F1 to F12 without a gap, so the two ends settle the codes between them.
static_assert(wk::kNumpad0 == VK_NUMPAD0 && wk::kF1 == VK_F1 && wk::kF12 == VK_F12);
// These are bits of dwControlKeyState, which QueueKeyEvent also passes on unchanged.
static_assert(wk::kRightAlt == RIGHT_ALT_PRESSED && wk::kLeftAlt == LEFT_ALT_PRESSED);
static_assert(wk::kRightCtrl == RIGHT_CTRL_PRESSED && wk::kLeftCtrl == LEFT_CTRL_PRESSED);
static_assert(wk::kShiftPressed == SHIFT_PRESSED && wk::kNumLock == NUMLOCK_ON &&
              wk::kEnhancedKey == ENHANCED_KEY);
