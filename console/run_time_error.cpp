/*
 * Keeps the place of the statement now running and turns numbered faults into exceptions that
 * carry it. Operations mark their statement first, so that a later RaiseError, which is given only
 * a number, can copy the marked location into the error it throws. LocateError works the other way
 * round, filling in the place while an error is already passing. The remaining functions keep no
 * state: they turn an error's number and location into text, or class the number as a stream
 * failure.
 */
#include "console/run_time_error.h"

namespace {

struct Message {
  int number;
  const char* text;
};

// The messages in the console's code page: \x85 is à.
constexpr Message kMessages[] = {
    {2, "Errore di sintassi"},
    {3, "RETURN senza GOSUB"},
    {4, "Istruzioni DATA esaurite"},
    {5, "Chiamata di funzione non lecita"},
    {6, "Overflow"},
    {7, "Memoria esaurita"},
    {9, "Indice fuori limite"},
    {10, "Duplice definizione"},
    {11, "Divisione per zero"},
    {13, "Mancata corrispondenza dei tipi"},
    {14, "Spazio stringhe esaurito"},
    {16, "Formula a stringa troppo complessa"},
    {19, "Manca RESUME"},
    {20, "RESUME senza errore"},
    {24, "Timeout di periferica"},
    {25, "Difetto di periferica"},
    {27, "Carta esaurita"},
    {39, "Era previsto CASE ELSE"},
    {40, "E' necessaria una variabile"},
    {50, "Overflow dell'istruzione FIELD"},
    {51, "Errore interno"},
    {52, "Nome o numero di file errato"},
    {53, "File non trovato"},
    {54, "Errata modalit\x85 di accesso al file"},
    {55, "File gi\x85 aperto"},
    {56, "Istruzione FIELD attiva"},
    {57, "Errore di I/O su periferica"},
    {58, "File gi\x85 esistente"},
    {59, "Lunghezza del record errata"},
    {61, "Disco pieno"},
    {62, "Input oltre la fine del file"},
    {63, "Numero del record errato"},
    {64, "Nome del file errato"},
    {67, "Troppi file"},
    {68, "Periferica non disponibile"},
    {69, "Overflow nel buffer di comunicazione"},
    {70, "Permesso negato"},
    {71, "Disco non pronto"},
    {72, "Errore di supporto del disco"},
    {73, "Caratteristica evoluta non disponibile"},
    {74, "Riassegnazione di nome tra unit\x85 disco diverse"},
    {75, "Errore di accesso al percorso di ricerca del file"},
    {76, "Percorso di ricerca non trovato"},
    {255, "Errore non visualizzabile"},
};

// The error state of the run.
struct ErrorState {
  CodePlace statement;
};

ErrorState errorState;

}  // namespace

void ResetErrorState() { errorState = ErrorState{}; }

void MarkStatement(CodePlace where) { errorState.statement = where; }

// Overwrites the location that RaiseError copied from the earlier mark. The error is changed in
// place, so a handler that caught it by reference can rethrow it with the new location.
void LocateError(RunTimeError& error, CodePlace where) {
  MarkStatement(where);
  error.location = where.location;
}

void RaiseError(int number) { throw RunTimeError{number, errorState.statement.location}; }

const char* ErrorMessage(int number) {
  // The table is searched from the start, so its order does not matter to the result. Number 8,
  // for example, matches no entry and falls to the text below.
  for (const Message& message : kMessages) {
    if (message.number == number) return message.text;
  }
  return "Errore non visualizzabile";
}

bool IsStreamFailure(int number) {
  switch (number) {
    case kDeviceTimeout:
    case kDeviceFault:
    case kOutOfPaper:
    case kDeviceIoError:
    case kDiskFull:
    case kInputPastEnd:
    case kDeviceUnavailable:
    case kPermissionDenied:
    case kDiskNotReady:
    case kDiskMediaError: return true;
    // Errors of the program's own, such as 11 for a division by zero, end here.
    default: return false;
  }
}

std::string FormatCodeLocation(std::uint32_t location) {
  static const char kHex[] = "0123456789ABCDEF";
  // Nine colons, of which the loop overwrites all but the one at index 4: 0x12AB0F3C becomes
  // "12AB:0F3C".
  std::string text(9, ':');
  for (std::size_t i = 0; i < 4; ++i) {
    text[i] = kHex[(location >> (28 - 4 * i)) & 0xFu];
    text[5 + i] = kHex[(location >> (12 - 4 * i)) & 0xFu];
  }
  return text;
}
