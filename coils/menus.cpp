#include "coils/menus.h"

#include "coils/calculations.h"
#include "coils/statements.h"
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
  ClearScreen(At(0x2C8C, 0x001C));
  PrintText(" CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA", true, At(0x2C8C, 0x001D));
  PrintText("                     Calcolo spire in aria - Vr.1.0", true, At(0x2C8C, 0x001E));
  PrintText("", true, At(0x2C8C, 0x001F));
  Locate(5, 10, At(0x2C8C, 0x0020));
  PrintText("<-1->  RUROVI A UNO STRATO ", true, At(0x2C8C, 0x0021));
  Locate(7, 10, At(0x2C8C, 0x0022));
  PrintText("<-2->  RUROVI MULTISTRATO", true, At(0x2C8C, 0x0023));
  Locate(9, 10, At(0x2C8C, 0x0024));
  PrintText("<-3->  RUROVI CORTE A 1 O PIU` STRATI", true, At(0x2C8C, 0x0025));
  Locate(11, 10, At(0x2C8C, 0x0026));
  PrintText("<-0->  PER FINIRE", true, At(0x2C8C, 0x0027));
  PrintText("", true, At(0x2C8C, 0x0028));
  PrintText("", true, At(0x2C8C, 0x0029));
}

Screen MainMenu(CalcState& state) {
  DrawMainMenu();
  PromptedInput(kMenuPrompt, state.choice, At(0x2C8C, 0x002E));
  if (state.choice == "1") return Screen::ShapeMenu;
  if (state.choice == "2") return Screen::Multilayer;
  if (state.choice == "3") return Screen::ShortCoil;
  if (state.choice == "0") {
    ClearScreen(At(0x2C8C, 0x0033));
    return Screen::End;
  }
  return Screen::MainMenu;
}

Screen ShapeMenu(CalcState& state) {
  ClearScreen(At(0x2C8C, 0x003A));
  PrintText(" <1> BOBINA CON LUNGHEZZA PARI AL DIAMETRO", true, At(0x2C8C, 0x003B));
  PrintText(" <2> BOBINA CON LUNGHEZZA DOPPIA DEL DIAMETRO", true, At(0x2C8C, 0x003C));
  PrintText(" <3> BOBINA CON d/2 < l < 10 d", true, At(0x2C8C, 0x003D));
  PrintText(" <0> TORNA ALL' INIZIO", true, At(0x2C8C, 0x003E));
  PrintText("", true, At(0x2C8C, 0x003F));
  PromptedInput(kMenuPrompt, state.choice, At(0x2C8C, 0x0040));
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
