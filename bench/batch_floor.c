/* The floor of rurovi calc --batch: the same csv rows read with fgets and
 * strtof, the same long-double formulas with the same float stores, the wire
 * figures in double, and the same csv lines written by printf. No fault is
 * tested and no value form beyond what strtof reads: the rows timed are ones
 * that give results. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef long double Extended;

static const float kCoefficients[21] = {1.0f,   0.959f, 0.92f,  0.884f, 0.85f,  0.818f, 0.788f,
                                        0.761f, 0.735f, 0.71f,  0.688f, 0.667f, 0.647f, 0.628f,
                                        0.611f, 0.595f, 0.579f, 0.565f, 0.551f, 0.538f, 0.526f};

static const double kPi = 3.14159265358979323846;

/* A float as the screen shows it, in the standard number syntax. */
static void Number(char* out, float value) { sprintf(out, "%.7G", (double)value); }

static void Figure(char* out, double value) { sprintf(out, "%.4g", value); }

/* The resistance of `metres` of annealed copper `wire` mm thick. */
static double Resistance(double metres, double wire) { return 0.017241 * metres / (kPi * wire * wire / 4); }

int main(void) {
  static char line[4096];
  long row = 0;
  int header = 0;
  while (fgets(line, sizeof line, stdin) != NULL) {
    ++row;
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '\0' || line[0] == '#') continue;
    if (!header) {
      header = 1;
      printf(
          "row,kind,inductance_uH,diameter_cm,length_cm,wire_mm,turns,wire_diameter_mm,winding_length_mm,"
          "full_layers,wire_length_m,resistance_ohm,error_number,error\n");
      continue;
    }
    char* cells[5];
    char* at = line;
    for (int i = 0; i < 5; ++i) {
      cells[i] = at;
      at += strcspn(at, ",");
      if (*at == ',') *at++ = '\0';
    }
    const char* kind = cells[0];
    const float inductance = strtof(cells[1], NULL), diameter = strtof(cells[2], NULL);
    float length = strtof(cells[3], NULL), wire = strtof(cells[4], NULL);
    char in[4][32] = {"", "", "", ""}, out[4][32] = {"", "", "", ""}, figures[2][32];
    Number(in[0], inductance);
    Number(in[1], diameter);
    float turns;
    double metres;
    if (strncmp(kind, "shape", 5) == 0) {
      const int chosen = kind[5] == '3';
      if (chosen) {
        Number(in[2], length);
        const float ratio = (float)((Extended)diameter * 10 / (Extended)length);
        const float index = (float)floorl((Extended)diameter * 10 / (Extended)length);
        float coefficient;
        const int low = (int)rintl((Extended)index);
        if ((Extended)ratio - (Extended)index > 0) {
          const int high = (int)rintl((Extended)index + 1);
          coefficient = (float)((Extended)kCoefficients[low] +
                                ((Extended)kCoefficients[high] - (Extended)kCoefficients[low]) *
                                    ((Extended)ratio - (Extended)index));
        } else {
          coefficient = kCoefficients[low];
        }
        turns = (float)sqrtl(
            (Extended)inductance /
            ((Extended)diameter * (Extended)diameter * (Extended)coefficient * (Extended)0.987f) *
            (Extended)length * 100);
        turns = (float)floorl((Extended)turns + (Extended)0.5f);
        wire = (float)((Extended)length * 10 / (Extended)turns);
      } else {
        const float shape = kind[5] == '1' ? 149.0f : 248.0f, perDiameter = kind[5] == '1' ? 10.0f : 20.0f;
        turns = (float)sqrtl((Extended)shape * (Extended)inductance / (Extended)diameter);
        turns = (float)floorl((Extended)turns + (Extended)0.5f);
        wire = (float)((Extended)diameter * (Extended)perDiameter / (Extended)turns);
      }
      wire = (float)(floorl((Extended)wire * 100 + (Extended)0.5f) / 100);
      Number(out[0], turns);
      Number(out[1], wire);
      metres = (double)turns * kPi * (10.0 * diameter + (double)wire) / 1000;
    } else {
      const int multilayer = kind[0] == 'm';
      Number(in[2], length);
      Number(in[3], wire);
      float perLayer, layers;
      if (multilayer) {
        volatile float maximum = (float)((Extended)diameter * (Extended)1.5f);
        (void)maximum;
        perLayer = (float)floorl((Extended)length * 10 / (Extended)wire);
        length = (float)((Extended)perLayer * (Extended)wire / 10);
        const float radius = (float)((Extended)diameter / 2);
        float buildUp = 0, meanRadius = 0;
        layers = 0;
        for (;;) {
          buildUp = (float)((Extended)buildUp + (Extended)wire);
          meanRadius = (float)((Extended)buildUp / 20 + (Extended)radius);
          layers = (float)((Extended)layers + 1);
          turns = (float)sqrtl(
              ((Extended)9 * (Extended)length + (Extended)6 * (Extended)meanRadius + (Extended)buildUp) /
              ((Extended)meanRadius * (Extended)meanRadius * (Extended)0.315f) * (Extended)inductance);
          if (!((Extended)turns / (Extended)perLayer > (Extended)layers)) break;
        }
      } else {
        perLayer = (float)floorl((Extended)length * 10 / (Extended)wire + (Extended)0.5f);
        length = (float)((Extended)perLayer * (Extended)wire / 10);
        turns = (float)sqrtl(((Extended)0.45f * (Extended)diameter + (Extended)length) /
                             ((Extended)diameter * (Extended)diameter) * 100 * (Extended)inductance);
      }
      turns = (float)floorl((Extended)turns + (Extended)0.5f);
      layers = (float)floorl((Extended)turns / (Extended)perLayer);
      Number(out[0], turns);
      Number(out[2], (float)((Extended)length * 10));
      Number(out[3], layers);
      const double full = layers, s = perLayer, former = 10.0 * diameter, w = wire;
      const double remaining = (double)turns - full * s;
      metres =
          (s * (full * former + full * full * w) + remaining * (former + (2 * full + 1) * w)) * kPi / 1000;
    }
    Figure(figures[0], metres);
    Figure(figures[1], Resistance(metres, (double)wire));
    printf("%ld,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,,\n", row, kind, in[0], in[1], in[2], in[3], out[0], out[1],
           out[2], out[3], figures[0], figures[1]);
  }
  return 0;
}
