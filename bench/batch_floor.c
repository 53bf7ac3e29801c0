/* The floor of rurovi calc --batch: the same csv rows read with fgets and
 * strtof, the same long-double formulas with the same float stores, the wire
 * figures and the winding's (its layer plan, its inductance ring by ring with
 * Maxwell's formula, pairs the same distance apart on the same two layers
 * computed once, Medhurst's self-capacitance, the nearest gauges) in double,
 * and the same csv lines written by printf. No fault is tested and no value
 * form beyond what strtof reads: the rows timed are ones that give results. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Turns each csv row into one output line in a single pass, with nothing carried between rows but
   the line count and whether the heading is written. `main` splits the row and computes turns and
   wire size in `Extended`, storing each step back to `float` so it rounds there. It then works out
   the wire length and has `WindingCells` append the figures that rest on `Winding` and `Gauges`,
   which are plain `double`. The order of float stores matters: merging two of them can change a
   printed digit. */
typedef long double Extended;

/* Indexed by ten times diameter over length, so entry 10 (0.688) is for a coil as long as it is
   wide. The last entry serves a ratio of 20, the largest that may be looked up. */
static const float kCoefficients[21] = {1.0f,   0.959f, 0.92f,  0.884f, 0.85f,  0.818f, 0.788f,
                                        0.761f, 0.735f, 0.71f,  0.688f, 0.667f, 0.647f, 0.628f,
                                        0.611f, 0.595f, 0.579f, 0.565f, 0.551f, 0.538f, 0.526f};

static const double kPi = 3.14159265358979323846;

/* A float as the screen shows it, in the standard number syntax. */
static void Number(char* out, float value) { sprintf(out, "%.7G", (double)value); }

static void Figure(char* out, double value) { sprintf(out, "%.4g", value); }

/* The resistance of `metres` of annealed copper `wire` mm thick. */
static double Resistance(double metres, double wire) { return 0.017241 * metres / (kPi * wire * wire / 4); }

static const double kMu0 = 4e-7 * 3.14159265358979323846;

/* Maxwell's mutual inductance of two coaxial circles, with K and E by the
 * arithmetic-geometric mean. */
static double Mutual(double r1, double r2, double z) {
  /* `m` is k squared. It reaches 1 for a circle paired with itself, where K is infinite, so
     `Winding` handles a turn's own inductance separately. */
  const double m = 4 * r1 * r2 / ((r1 + r2) * (r1 + r2) + z * z), k = sqrt(m);
  double a = 1, b = sqrt(1 - m), c = k, sum = m / 2, weight = 0.5;
  /* The gap `c` shrinks quadratically; once it is below 2^-27 of `a`, its square no longer matters
     in a double. */
  while (fabs(c) > 0x1p-27 * a) {
    const double next = (a + b) / 2;
    c = (a - b) / 2;
    /* Needs the old `a`, which is why the new mean waits in `next` until this is done. */
    b = sqrt(a * b);
    a = next;
    weight *= 2;
    sum += weight * c * c;
  }
  const double K = kPi / (2 * a), E = K * (1 - sum);
  return kMu0 * sqrt(r1 * r2) * ((2 / k - k) * K - 2 / k * E);
}

static long long Least(long long x, long long y) { return x < y ? x : y; }

static long long NotBelowZero(long long x) { return x < 0 ? 0 : x; }

/* The inductance in microhenry of `turns` turns of wire `w` mm on a former
 * `former` mm across, `perLayer` a layer at a pitch of `pitch` mm. */
static double Winding(double former, double w, long long turns, long long perLayer, double pitch) {
  /* Rounds the layer count up, leaving 1 to `perLayer` turns for the last: 250 turns at 100 a
     layer give 3 layers with 50 on the last. `perLayer` must not be zero. */
  const long long layers = (turns + perLayer - 1) / perLayer, last = turns - (layers - 1) * perLayer;
  const double wireM = w / 1000, pitchM = pitch / 1000;
  double henry = 0;
  for (long long a = 1; a <= layers; ++a) {
    /* Radius in metres to the wire's centre: with a 20 mm former and 0.5 mm wire, the first layer
       lies at 10.25 mm. */
    const double ra = (former / 1000 + (double)(2 * a - 1) * wireM) / 2;
    const long long na = a == layers ? last : perLayer;
    double layer = (double)na * kMu0 * ra * (log(8 * ra / (wireM / 2)) - 1.75);
    /* A layer has `na - u` pairs of turns `u` pitches apart, and each pair counts twice, once for
       either turn acting on the other. */
    for (long long u = 1; u < na; ++u) layer += (double)(2 * (na - u)) * Mutual(ra, ra, (double)u * pitchM);
    for (long long b = a + 1; b <= layers; ++b) {
      const double rb = (former / 1000 + (double)(2 * b - 1) * wireM) / 2;
      const long long nb = b == layers ? last : perLayer, far = na > nb ? na : nb;
      double between = (double)Least(na, nb) * Mutual(ra, rb, 0);
      for (long long u = 1; u < far; ++u) {
        /* Counts the pairs shifted by `u` in either direction. For layers of 3 and 2 turns, `u` =
           1 gives 1 + 2 and `u` = 2 gives 0 + 1; with the 2 unshifted pairs that makes all 6.
           Without the clamp, shifts beyond the shorter layer would subtract pairs. */
        between += (double)(NotBelowZero(Least(na, nb - u)) + NotBelowZero(Least(na - u, nb))) *
                   Mutual(ra, rb, (double)u * pitchM);
      }
      layer += 2 * between;
    }
    henry += layer;
  }
  return henry * 1e6;
}

/* Diameters in thousandths of an inch, from 7/0 down to 50; index 7 is gauge 1, which `Gauges`
   relies on for the names. */
static const double kSwgMils[57] = {
    500,  464, 432, 400, 372, 348, 324, 300, 276, 252, 232, 212, 192, 176, 160,  144,  128,  116,  104,
    92,   80,  72,  64,  56,  48,  40,  36,  32,  28,  24,  22,  20,  18,  16.4, 14.8, 13.6, 12.4, 11.6,
    10.8, 10,  9.2, 8.4, 7.6, 6.8, 6.0, 5.2, 4.8, 4.4, 4.0, 3.6, 3.2, 2.8, 2.4,  2.0,  1.6,  1.2,  1.0};

static double Awg(int n) { return 0.127 * pow(92.0, (36.0 - n) / 39.0); }

/* The nearest AWG and SWG gauges' names to `mm`. */
static void Gauges(double mm, char* awg, char* swg) {
  /* Starts at 4/0, written as -3. The strict comparison keeps the thicker gauge on a tie, and
     sizes outside the range get the end gauge. */
  int best = -3;
  for (int n = -2; n <= 40; ++n) {
    if (fabs(Awg(n) - mm) < fabs(Awg(best) - mm)) best = n;
  }
  if (best > 0) {
    sprintf(awg, "%d", best);
  } else {
    /* The precision cuts the string to the right number of zeros: -3 prints four, 0 prints one. */
    sprintf(awg, "%.*s", 1 - best, "0000");
  }
  int index = 0;
  for (int i = 1; i < 57; ++i) {
    if (fabs(kSwgMils[i] * 0.0254 - mm) < fabs(kSwgMils[index] * 0.0254 - mm)) index = i;
  }
  if (index >= 7) {
    sprintf(swg, "%d", index - 6);
  } else {
    sprintf(swg, "%d/0", 7 - index);
  }
}

/* The winding's figures from the inductance to the nearest gauges, each cell
 * followed by its comma. */
static void WindingCells(char* out, double asked, double former, double w, long long turns,
                         long long perLayer, int computedWire) {
  const long long layers = (turns + perLayer - 1) / perLayer, last = turns - (layers - 1) * perLayer;
  const double henry = Winding(former, w, turns, perLayer, w);
  /* Cells that do not apply stay empty strings, so the commas still line up with the heading. */
  char pitch[32] = "", capacitance[32] = "", resonance[32] = "", awg[16] = "", swg[16] = "";
  if (layers == 1) {
    const double d = (former + w) / 10, l = (double)perLayer * w / 10, ratio = l / d;
    const double pf = d * (0.1126 * ratio + 0.08 + 0.27 / sqrt(ratio));
    Figure(pitch, w);
    Figure(capacitance, pf);
    /* With microhenry and picofarad the factor 1e3 yields MHz: 100 uH and 10 pF give about 5.03. */
    Figure(resonance, 1e3 / (2 * kPi * sqrt(henry * pf)));
  }
  if (computedWire) Gauges(w, awg, swg);
  sprintf(out, "%.6g,%.4g,%lld,%lld,%lld,%.4g,%s,%s,%s,%s,%s,", henry, 100 * (henry - asked) / asked,
          perLayer, layers, last, former + 2 * w * (double)layers, pitch, capacitance, resonance, awg, swg);
}

int main(void) {
  static char line[4096];
  long row = 0;
  int header = 0;
  while (fgets(line, sizeof line, stdin) != NULL) {
    /* Counts blank lines, comments and the heading too, so the printed row number is the line's
       place in the input. */
    ++row;
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '\0' || line[0] == '#') continue;
    /* The first line that is neither blank nor a comment is taken as the heading, whatever it
       says. */
    if (!header) {
      header = 1;
      printf(
          "row,kind,inductance_uH,diameter_cm,length_cm,wire_mm,turns,wire_diameter_mm,winding_length_mm,"
          "full_layers,wire_length_m,resistance_ohm,winding_inductance_uH,deviation_percent,turns_per_layer,"
          "layers,last_layer_turns,outer_diameter_mm,pitch_mm,self_capacitance_pF,self_resonance_MHz,wire_"
          "awg,"
          "wire_swg,error_number,error\n");
      continue;
    }
    char* cells[5];
    char* at = line;
    for (int i = 0; i < 5; ++i) {
      cells[i] = at;
      /* Stops at the terminator when cells run out, so missing ones become empty strings, which
         `strtof` reads as 0. */
      at += strcspn(at, ",");
      if (*at == ',') *at++ = '\0';
    }
    const char* kind = cells[0];
    const float inductance = strtof(cells[1], NULL), diameter = strtof(cells[2], NULL);
    float length = strtof(cells[3], NULL), wire = strtof(cells[4], NULL);
    char in[4][32] = {"", "", "", ""}, out[4][32] = {"", "", "", ""}, figures[2][32], winding[256];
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
        /* A whole quotient takes its entry directly, so a ratio of 20 never reaches for entry 21.
           Otherwise it interpolates: diameter 1 and length 3 give 3.333, hence 0.884 - 0.034 *
           0.333 = 0.8727. */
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
        /* Rounds to whole turns before the wire is sized, as the wire must fill the length with
           that many: 10 uH on the same coil gives 59.02, so 59 turns and 30 / 59 = 0.508 mm, later
           rounded to 0.51. */
        turns = (float)floorl((Extended)turns + (Extended)0.5f);
        wire = (float)((Extended)length * 10 / (Extended)turns);
      } else {
        /* The second factor fixes the shape: 10 makes the winding as long as the diameter, 20
           twice as long. */
        const float shape = kind[5] == '1' ? 149.0f : 248.0f, perDiameter = kind[5] == '1' ? 10.0f : 20.0f;
        turns = (float)sqrtl((Extended)shape * (Extended)inductance / (Extended)diameter);
        turns = (float)floorl((Extended)turns + (Extended)0.5f);
        wire = (float)((Extended)diameter * (Extended)perDiameter / (Extended)turns);
      }
      wire = (float)(floorl((Extended)wire * 100 + (Extended)0.5f) / 100);
      Number(out[0], turns);
      Number(out[1], wire);
      metres = (double)turns * kPi * (10.0 * diameter + (double)wire) / 1000;
      /* Passing the turns as the layer's capacity makes this a single layer. */
      WindingCells(winding, (double)inductance, 10.0 * diameter, (double)wire, (long long)turns,
                   (long long)turns, 1);
    } else {
      const int multilayer = kind[0] == 'm';
      /* Written now because `length` is overwritten below, and the row must echo the length asked
         for. */
      Number(in[2], length);
      Number(in[3], wire);
      float perLayer, layers;
      if (multilayer) {
        /* `volatile` keeps the compiler from dropping this otherwise unused calculation. */
        volatile float maximum = (float)((Extended)diameter * (Extended)1.5f);
        (void)maximum;
        perLayer = (float)floorl((Extended)length * 10 / (Extended)wire);
        /* Trims the length to a whole number of turns. */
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
          /* Adds layers until the turns fit; written as a negation so that a NaN also ends the
             loop. For 1000 uH, 2 cm, 3 cm and 0.5 mm, 60 turns fit a layer: five layers still need
             301.5 turns, six need 297.6, so it stops. */
          if (!((Extended)turns / (Extended)perLayer > (Extended)layers)) break;
        }
      } else {
        perLayer = (float)floorl((Extended)length * 10 / (Extended)wire + (Extended)0.5f);
        length = (float)((Extended)perLayer * (Extended)wire / 10);
        turns = (float)sqrtl(((Extended)0.45f * (Extended)diameter + (Extended)length) /
                             ((Extended)diameter * (Extended)diameter) * 100 * (Extended)inductance);
      }
      turns = (float)floorl((Extended)turns + (Extended)0.5f);
      /* Replaces the loop's count with the full layers only: 298 turns at 60 a layer give 4, with
         58 left over. */
      layers = (float)floorl((Extended)turns / (Extended)perLayer);
      Number(out[0], turns);
      Number(out[2], (float)((Extended)length * 10));
      Number(out[3], layers);
      const double full = layers, s = perLayer, former = 10.0 * diameter, w = wire;
      const double remaining = (double)turns - full * s;
      /* Layer i has a mean diameter of `former + (2i - 1) * w`, and the odd numbers up to `2 *
         full - 1` add up to `full * full`. The leftover turns lie one layer further out. */
      metres =
          (s * (full * former + full * full * w) + remaining * (former + (2 * full + 1) * w)) * kPi / 1000;
      WindingCells(winding, (double)inductance, former, w, (long long)turns, (long long)perLayer, 0);
    }
    Figure(figures[0], metres);
    Figure(figures[1], Resistance(metres, (double)wire));
    /* `winding` brings its own last comma, so the one after it leaves both error cells empty. */
    printf("%ld,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,\n", row, kind, in[0], in[1], in[2], in[3], out[0],
           out[1], out[2], out[3], figures[0], figures[1], winding);
  }
  return 0;
}
