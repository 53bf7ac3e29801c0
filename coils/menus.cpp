/*
 * Draws the two menus and drives the calculator as a loop over screens. Each screen function does
 * its work and returns the CalcScreen that follows, which RunCalculator passes to Show until it is
 * End. One CalcState and one ErrorTrap last for the whole loop, so stored values and an armed trap
 * carry over from screen to screen. A RunTimeError unwinds to that loop, which either goes back to
 * the main menu or hands the error to the report.
 */
#include "coils/menus.h"

#include "coils/calculations.h"
#include "coils/statements.h"
#include "console/error_report.h"
#include "console/prompted_input.h"
#include "console/screen.h"

// The segment of this file's statements, the first half of their code locations.
constexpr CodeSegment kSegment{0x2C8C};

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
    // RunCalculator leaves its loop on End before calling here, so this case only completes the
    // switch.
    case CalcScreen::End: break;
  }
  return CalcScreen::MainMenu;
}
}  // namespace

void DrawMainMenu() {
  ClearScreen(At(kSegment, 0x001C));
  PrintText(" CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA", true, At(kSegment, 0x001D));
  PrintText("                     Calcolo spire in aria - Vr.1.0", true, At(kSegment, 0x001E));
  PrintText("", true, At(kSegment, 0x001F));
  Locate(5, 10, At(kSegment, 0x0020));
  PrintText("<-1->  RUROVI A UNO STRATO ", true, At(kSegment, 0x0021));
  Locate(7, 10, At(kSegment, 0x0022));
  PrintText("<-2->  RUROVI MULTISTRATO", true, At(kSegment, 0x0023));
  Locate(9, 10, At(kSegment, 0x0024));
  PrintText("<-3->  RUROVI CORTE A 1 O PIU` STRATI", true, At(kSegment, 0x0025));
  Locate(11, 10, At(kSegment, 0x0026));
  PrintText("<-0->  PER FINIRE", true, At(kSegment, 0x0027));
  PrintText("", true, At(kSegment, 0x0028));
  PrintText("", true, At(kSegment, 0x0029));
}

CalcScreen MainMenu(CalcState& state) {
  DrawMainMenu();
  PromptedInput(kMenuPrompt, state.choice, At(kSegment, 0x002E));
  if (state.choice == "1") return CalcScreen::ShapeMenu;
  if (state.choice == "2") return CalcScreen::Multilayer;
  if (state.choice == "3") return CalcScreen::ShortCoil;
  if (state.choice == "0") {
    ClearScreen(At(kSegment, 0x0033));
    return CalcScreen::End;
  }
  // The choice must match exactly; any other text draws this menu again.
  return CalcScreen::MainMenu;
}

CalcScreen ShapeMenu(CalcState& state) {
  ClearScreen(At(kSegment, 0x003A));
  PrintText(" <1> BOBINA CON LUNGHEZZA PARI AL DIAMETRO", true, At(kSegment, 0x003B));
  PrintText(" <2> BOBINA CON LUNGHEZZA DOPPIA DEL DIAMETRO", true, At(kSegment, 0x003C));
  PrintText(" <3> BOBINA CON d/2 < l < 10 d", true, At(kSegment, 0x003D));
  PrintText(" <0> TORNA ALL' INIZIO", true, At(kSegment, 0x003E));
  PrintText("", true, At(kSegment, 0x003F));
  PromptedInput(kMenuPrompt, state.choice, At(kSegment, 0x0040));
  if (state.choice == "1") return CalcScreen::SameLengthShape;
  if (state.choice == "2") return CalcScreen::DoubleLengthShape;
  if (state.choice == "3") return CalcScreen::ChosenLengthShape;
  if (state.choice == "0") return CalcScreen::MainMenu;
  return CalcScreen::ShapeMenu;
}

void RunCalculator() {
  CalcState state;
  // Nothing in the loop disarms the trap: once a calculation has armed it, errors at later menus
  // and prompts are taken too.
  ErrorTrap trap;
  CalcScreen screen = CalcScreen::MainMenu;
  while (screen != CalcScreen::End) {
    try {
      screen = Show(screen, state, trap);
    } catch (const RunTimeError& error) {
      // The report ends by throwing ProgramExit, which leaves the loop, so the next line is
      // reached only for an error the trap takes. What the abandoned screen had already stored in
      // `state` stays there.
      if (!TrapTakes(trap, error)) ReportErrorAndEnd(error);
      screen = CalcScreen::MainMenu;
    }
  }
}
