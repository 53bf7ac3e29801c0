/* The floor of a scripted session: the main menu, the multilayer and the
 * short-coil calculations as the program does them on redirected streams,
 * with answers read by fgets and strtof, the same long-double formulas and
 * float stores, and the output written by printf. No fault is tested: the
 * inputs timed are ones without faults, apart from the layer loop that stops
 * growing, which ends as in the program, back at the main menu. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef long double Extended;

static char line[512];

/* One line of input without its line end; 0 at the end of the input. */
static int ReadLine(void) {
  if (fgets(line, sizeof line, stdin) == NULL) return 0;
  line[strcspn(line, "\r\n")] = '\0';
  return 1;
}

/* A prompt, its answer echoed, and the answer's value. */
static float Prompt(const char* prompt) {
  if (!ReadLine()) exit(62);
  printf("%s? %s\r\n", prompt, line);
  return strtof(line, NULL);
}

/* A number: its sign position, its digits (no zero before the point) and a blank. */
static void PrintNumber(float value) {
  char text[32];
  const char* digits = text;
  snprintf(text, sizeof text, "%.7G", (double)value);
  if (text[0] == '-') {
    ++digits;
    putchar('-');
  } else {
    putchar(' ');
  }
  if (digits[0] == '0' && digits[1] == '.') ++digits;
  printf("%s ", digits);
}

static void ContinuePrompt(void) {
  printf("ENTER X CONTINUARE\r\n");
  if (getchar() == EOF) exit(0);
}

static void Multilayer(void) {
  const float inductance = Prompt(" Valore induttanza in micro Henry (> 20uH) ");
  const float diameter = Prompt(" Valore diametro supporto in cm ");
  printf(" Lunghezza desiderata (max ");
  PrintNumber((float)((Extended)diameter * (Extended)1.5f));
  float length = Prompt(" cm)");
  const float wire = Prompt(" Diametro del filo smaltato in mm ");
  const float turnsPerLayer = (float)floorl((Extended)length * (Extended)10 / (Extended)wire);
  length = (float)((Extended)turnsPerLayer * (Extended)wire / (Extended)10);
  const float radius = (float)((Extended)diameter / (Extended)2);
  float buildUp = 0, meanRadius = 0, layers = 0, turns = 0;
  for (;;) {
    const float lastBuildUp = buildUp, lastRadius = meanRadius, lastLayers = layers;
    buildUp = (float)((Extended)buildUp + (Extended)wire);
    meanRadius = (float)((Extended)buildUp / (Extended)20 + (Extended)radius);
    layers = (float)((Extended)layers + (Extended)1);
    if (buildUp == lastBuildUp && meanRadius == lastRadius && layers == lastLayers) return;
    turns = (float)sqrtl(((Extended)9 * (Extended)length + (Extended)6 * (Extended)meanRadius +
                          (Extended)buildUp) /
                         ((Extended)meanRadius * (Extended)meanRadius * (Extended)0.315f) *
                         (Extended)inductance);
    if (!((Extended)turns / (Extended)turnsPerLayer > (Extended)layers)) break;
  }
  turns = (float)floorl((Extended)turns + (Extended)0.5f);
  layers = (float)floorl((Extended)turns / (Extended)turnsPerLayer);
  printf("\r\n Numero spire totali ");
  PrintNumber(turns);
  printf("\r\n Lunghezza consigliata ");
  PrintNumber((float)((Extended)length * (Extended)10));
  printf(" mm\r\n");
  if ((Extended)layers > 0) {
    printf(" Numero ");
    PrintNumber(layers);
    printf(" strati da ");
    PrintNumber(turnsPerLayer);
    printf(" spire + le restanti\r\n");
  }
  ContinuePrompt();
}

static void ShortCoil(void) {
  const float inductance = Prompt(" Valore induttanza in micro Henry (> 20uH) ");
  const float diameter = Prompt(" Valore diametro supporto in cm (max 3 l) ");
  printf(" Lunghezza desiderata (max ");
  PrintNumber(diameter);
  float length = Prompt(" cm)");
  const float wire = Prompt(" Diametro del filo smaltato in mm ");
  const float turnsPerLayer =
      (float)floorl((Extended)length * (Extended)10 / (Extended)wire + (Extended)0.5f);
  length = (float)((Extended)turnsPerLayer * (Extended)wire / (Extended)10);
  float turns = (float)sqrtl(((Extended)0.45f * (Extended)diameter + (Extended)length) /
                             ((Extended)diameter * (Extended)diameter) * (Extended)100 *
                             (Extended)inductance);
  turns = (float)floorl((Extended)turns + (Extended)0.5f);
  const float layers = (float)floorl((Extended)turns / (Extended)turnsPerLayer);
  printf("\r\n Numero di spire totali ");
  PrintNumber(turns);
  printf("\r\n Lunghezza consigliata ");
  PrintNumber((float)((Extended)length * (Extended)10));
  printf(" mm\r\n");
  if ((Extended)layers > 0) {
    printf(" Numero ");
    PrintNumber(layers);
    printf(" strati da ");
    PrintNumber(turnsPerLayer);
    printf(" spire + le restanti.\r\n");
  }
  ContinuePrompt();
}

int main(void) {
  for (;;) {
    printf(
        " CALCOLO NUMERO SPIRE RUROVI CILINDRICHE AVVOLTE IN ARIA\r\n"
        "                     Calcolo spire in aria - Vr.1.0\r\n"
        "\r\n"
        "<-1->  RUROVI A UNO STRATO \r\n"
        "<-2->  RUROVI MULTISTRATO\r\n"
        "<-3->  RUROVI CORTE A 1 O PIU` STRATI\r\n"
        "<-0->  PER FINIRE\r\n"
        "\r\n"
        "\r\n"
        "QUALE <1,2,3,0> ? ");
    if (!ReadLine()) return 62;
    printf("%s\r\n", line);
    if (strcmp(line, "2") == 0) {
      Multilayer();
    } else if (strcmp(line, "3") == 0) {
      ShortCoil();
    } else if (strcmp(line, "0") == 0) {
      return 0;
    }
  }
}
