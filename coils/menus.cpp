#include "coils/menus.h"

#include "coils/calculations.h"
#include "console/error_report.h"
#include "console/prompted_input.h"
#include "console/screen.h"

namespace {

constexpr const char* kMenuPrompt = "QUALE <1,2,3,0> ";

Screen Show(Screen screen, CalcState& state, ErrorTrap& trap) {
  switch (screen) {
    case Screen::MainMenu: return MainMenu(state);
    case Screen::ShapeMenu: return ShapeMenu(state);
    case Screen::SameLengthShape: return FixedRatioCoil(state, trap, kSameLengthShape);
    case Screen::DoubleLengthShape: return FixedRatioCoil(state, trap, kDoubleLengthShape);
    case Screen::ChosenLengthShape: return ChosenLengthCoil(state, trap);
    case Screen::Multilayer: return MultilayerCoil(state, trap);
    case Screen::ShortCoil: return ShortCoil(state, trap);
    case Screen::End: break;
  }
  return Screen::MainMenu;
}
}  // namespace

void DrawMainMenu() {
  ClearScreen();
  PrintText(" CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA", true);
  PrintText("                     Calcolo spire in aria - Vr.1.0", true);
  PrintText("", true);
  Locate(5, 10);
  PrintText("<-1->  RUROVI A UNO STRATO ", true);
  Locate(7, 10);
  PrintText("<-2->  RUROVI MULTISTRATO", true);
  Locate(9, 10);
  PrintText("<-3->  RUROVI CORTE A 1 O PIU` STRATI", true);
  Locate(11, 10);
  PrintText("<-0->  PER FINIRE", true);
  PrintText("", true);
  PrintText("", true);
}

Screen MainMenu(CalcState& state) {
  DrawMainMenu();
  PromptedInput(kMenuPrompt, state.choice);
  if (state.choice == "1") return Screen::ShapeMenu;
  if (state.choice == "2") return Screen::Multilayer;
  if (state.choice == "3") return Screen::ShortCoil;
  if (state.choice == "0") {
    ClearScreen();
    return Screen::End;
  }
  return Screen::MainMenu;
}

Screen ShapeMenu(CalcState& state) {
  ClearScreen();
  PrintText(" <1> BOBINA CON LUNGHEZZA PARI AL DIAMETRO", true);
  PrintText(" <2> BOBINA CON LUNGHEZZA DOPPIA DEL DIAMETRO", true);
  PrintText(" <3> BOBINA CON d/2 < l < 10 d", true);
  PrintText(" <0> TORNA ALL' INIZIO", true);
  PrintText("", true);
  PromptedInput(kMenuPrompt, state.choice);
  if (state.choice == "1") return Screen::SameLengthShape;
  if (state.choice == "2") return Screen::DoubleLengthShape;
  if (state.choice == "3") return Screen::ChosenLengthShape;
  if (state.choice == "0") return Screen::MainMenu;
  return Screen::ShapeMenu;
}

void RunCalculator() {
  CalcState state;
  ErrorTrap trap;
  Screen screen = Screen::MainMenu;
  while (screen != Screen::End) {
    try {
      screen = Show(screen, state, trap);
    } catch (const RunTimeError& error) {
      if (!TrapTakes(trap, error)) ReportErrorAndEnd(error);
      screen = Screen::MainMenu;
    }
  }
}
