#include "coils/menus.h"

#include "coils/calculations.h"
#include "console/error_report.h"
#include "console/prompted_input.h"
#include "console/screen.h"

namespace {

constexpr const char* kMenuPrompt = "QUALE <1,2,3,0> ";

CalcScreen Show(CalcScreen screen, CalcState& state, ErrorTrap& trap) {
  switch (screen) {
    case CalcScreen::MainMenu: return MainMenu(state);
    case CalcScreen::ShapeMenu: return ShapeMenu(state);
    case CalcScreen::SameLengthShape: return FixedRatioCoil(state, trap, kSameLengthShape);
    case CalcScreen::DoubleLengthShape: return FixedRatioCoil(state, trap, kDoubleLengthShape);
    case CalcScreen::ChosenLengthShape: return ChosenLengthCoil(state, trap);
    case CalcScreen::Multilayer: return MultilayerCoil(state, trap);
    case CalcScreen::ShortCoil: return ShortCoil(state, trap);
    case CalcScreen::End: break;
  }
  return CalcScreen::MainMenu;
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

CalcScreen MainMenu(CalcState& state) {
  DrawMainMenu();
  PromptedInput(kMenuPrompt, state.choice);
  if (state.choice == "1") return CalcScreen::ShapeMenu;
  if (state.choice == "2") return CalcScreen::Multilayer;
  if (state.choice == "3") return CalcScreen::ShortCoil;
  if (state.choice == "0") {
    ClearScreen();
    return CalcScreen::End;
  }
  return CalcScreen::MainMenu;
}

CalcScreen ShapeMenu(CalcState& state) {
  ClearScreen();
  PrintText(" <1> BOBINA CON LUNGHEZZA PARI AL DIAMETRO", true);
  PrintText(" <2> BOBINA CON LUNGHEZZA DOPPIA DEL DIAMETRO", true);
  PrintText(" <3> BOBINA CON d/2 < l < 10 d", true);
  PrintText(" <0> TORNA ALL' INIZIO", true);
  PrintText("", true);
  PromptedInput(kMenuPrompt, state.choice);
  if (state.choice == "1") return CalcScreen::SameLengthShape;
  if (state.choice == "2") return CalcScreen::DoubleLengthShape;
  if (state.choice == "3") return CalcScreen::ChosenLengthShape;
  if (state.choice == "0") return CalcScreen::MainMenu;
  return CalcScreen::ShapeMenu;
}

void RunCalculator() {
  CalcState state;
  ErrorTrap trap;
  CalcScreen screen = CalcScreen::MainMenu;
  while (screen != CalcScreen::End) {
    try {
      screen = Show(screen, state, trap);
    } catch (const RunTimeError& error) {
      if (!TrapTakes(trap, error)) ReportErrorAndEnd(error);
      screen = CalcScreen::MainMenu;
    }
  }
}
