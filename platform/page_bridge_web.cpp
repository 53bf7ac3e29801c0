/*
 * Carries the platform's web calls into JavaScript: each function outside the namespace forwards
 * to a wrapper whose body runs in the page. Bytes pass through the module's memory, where a C++
 * pointer serves as an index into `HEAPU8`, and truth values pass as 1 or 0. Only the wait for
 * keys suspends the program on a promise; the other wrappers are plain synchronous calls.
 */
#include "platform/page_bridge_web.h"

#include <emscripten.h>

namespace {

// NOLINTBEGIN: the page's functions, written in JavaScript.
EM_ASYNC_JS(int, page_wait_for_keys, (int milliseconds),
            { return await Module.page.waitForKeys(milliseconds); });

// `set` copies the whole array that the page returns, so it must hold at most `size` bytes; its
// length is the count, 0 when no key waits.
EM_JS(int, page_take_keys, (unsigned char* buffer, int size), {
  const keys = Module.page.takeKeys(size);
  HEAPU8.set(keys, buffer);
  return keys.length;
});

EM_JS(int, page_keys_waiting, (), { return Module.page.keysWaiting() ? 1 : 0; });

EM_JS(void, page_discard_keys, (), { Module.page.discardKeys(); });

// `slice` copies the bytes out of the module's memory, so the page's array stays as it is when the
// program reuses its buffer.
EM_JS(void, page_write, (int fd, const char* bytes, int size),
      { Module.page.write(fd, HEAPU8.slice(bytes, bytes + size)); });

EM_JS(int, page_read_input, (char* buffer, int size), {
  const bytes = Module.page.readInput(size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_JS(int, page_is_terminal, (), { return Module.page.terminal ? 1 : 0; });

EM_JS(int, page_take_resize, (), { return Module.page.takeResize() ? 1 : 0; });

EM_JS(int, page_rows, (), { return Module.page.rows(); });

EM_JS(int, page_columns, (), { return Module.page.columns(); });

EM_JS(void, page_program_ended, (), { Module.page.ended(); });
// NOLINTEND

}  // namespace

int PageWaitForKeys(int milliseconds) { return page_wait_for_keys(milliseconds); }

std::size_t PageTakeKeys(unsigned char* buffer, std::size_t size) {
  return static_cast<std::size_t>(page_take_keys(buffer, static_cast<int>(size)));
}

bool PageKeysWaiting() { return page_keys_waiting() != 0; }

void PageDiscardKeys() { page_discard_keys(); }

void PageWrite(int fd, const char* bytes, std::size_t size) { page_write(fd, bytes, static_cast<int>(size)); }

std::size_t PageReadInput(char* buffer, std::size_t size) {
  return static_cast<std::size_t>(page_read_input(buffer, static_cast<int>(size)));
}

bool PageIsTerminal() { return page_is_terminal() != 0; }

bool PageTakeResize() { return page_take_resize() != 0; }

int PageRows() { return page_rows(); }

int PageColumns() { return page_columns(); }

void PageProgramEnded() { page_program_ended(); }
