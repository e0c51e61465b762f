// Constants of the Nellymoser Asao coding.
//
// The values are those of the published description of the format
// (nelly2pcm, 2007), released under this notice:
//
//   Permission is hereby granted, free of charge, to any person obtaining a
//   copy of this software and associated documentation files (the
//   "Software"), to deal in the Software without restriction, including
//   without limitation the rights to use, copy, modify, merge, publish,
//   distribute, sublicense, and/or sell copies of the Software, and to
//   permit persons to whom the Software is furnished to do so, subject to
//   the following conditions: The above copyright notice and this
//   permission notice shall be included in all copies or substantial
//   portions of the Software. THE SOFTWARE IS PROVIDED "AS IS", WITHOUT
//   WARRANTY OF ANY KIND, EXPRESS OR IMPLIED.
//
//   Copyright (c) 2007 a840bda5870ba11f19698ff6eb9581dfb0f95fa5,
//                      539459aeb7d425140b62a3ec7dbf6dc8e408a306, and
//                      520e17cd55896441042b14df2566a6eb610ed444
#pragma once

#include <cstdint>

namespace orvex::nellymoser {

constexpr int kBands = 23;
constexpr int kBlockBytes = 64;
constexpr int kHeaderBits = 116;  // 6 bits of the first band energy, 5 of each delta
constexpr int kDetailBits = 198;  // coefficient bits of each half of a block
constexpr int kHalfSamples = 128;
constexpr int kCodedCoefficients = 124;  // the top 4 of the 128 stay 0
constexpr int kMaxCoefficientBits = 6;

// Coefficients of each band, lowest band first.
constexpr uint8_t kBandSizes[kBands] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4, 5, 6, 6, 7, 8, 9, 10, 12, 14, 15};

// The first band's energy (log2 scale, 2048 per octave) by its 6-bit code.
constexpr uint16_t kFirstEnergy[64] = {
    3134,  5342,  6870,  7792,  8569,  9185,  9744,  10191, 10631, 11061, 11434, 11770, 12116,
    12513, 12925, 13300, 13674, 14027, 14352, 14716, 15117, 15477, 15824, 16157, 16513, 16804,
    17090, 17401, 17679, 17948, 18238, 18520, 18764, 19078, 19381, 19640, 19921, 20205, 20500,
    20813, 21162, 21465, 21794, 22137, 22453, 22756, 23067, 23350, 23636, 23926, 24227, 24521,
    24819, 25107, 25414, 25730, 26120, 26497, 26895, 27344, 27877, 28463, 29426, 31355};

// The change of energy from one band to the next by its 5-bit code.
constexpr int16_t kEnergyDelta[32] = {-11725, -9420, -7910, -6801, -5948, -5233, -4599, -4039,
                                      -3507,  -3030, -2596, -2170, -1774, -1383, -1016, -660,
                                      -329,   -1,    337,   696,   1085,  1512,  1962,  2433,
                                      2968,   3569,  4314,  5279,  6622,  8154,  10076, 12975};

// Coefficient levels: the levels of b-bit codes start at index 2^b - 1.
constexpr float kLevels[127] = {
    0.0000000000f,
    -0.8472560048f, 0.7224709988f,
    -1.5247479677f, -0.4531480074f, 0.3753609955f, 1.4717899561f,
    -1.9822579622f, -1.1929379702f, -0.5829370022f, -0.0693780035f, 0.3909569979f, 0.9069200158f, 1.4862740040f,
    2.2215409279f,
    -2.3887870312f, -1.8067539930f, -1.4105420113f, -1.0773609877f, -0.7995010018f, -0.5558109879f, -0.3334020078f,
    -0.1324490011f, 0.0568020009f, 0.2548770010f, 0.4773550034f, 0.7386850119f, 1.0443060398f, 1.3954459429f,
    1.8098750114f, 2.3918759823f,
    -2.3893830776f, -1.9884680510f, -1.7514040470f, -1.5643119812f, -1.3922129869f, -1.2164649963f, -1.0469499826f,
    -0.8905100226f, -0.7645580173f, -0.6454579830f, -0.5259280205f, -0.4059549868f, -0.3029719889f, -0.2096900046f,
    -0.1239869967f, -0.0479229987f, 0.0257730000f, 0.1001340002f, 0.1737180054f, 0.2585540116f, 0.3522900045f,
    0.4569880068f, 0.5767750144f, 0.7003160119f, 0.8425520062f, 1.0093879700f, 1.1821349859f, 1.3534560204f,
    1.5320819616f, 1.7332619429f, 1.9722349644f, 2.3978140354f,
    -2.5756309032f, -2.0573320389f, -1.8984919786f, -1.7727810144f, -1.6662600040f, -1.5742180347f, -1.4993319511f,
    -1.4316639900f, -1.3652280569f, -1.3000990152f, -1.2280930281f, -1.1588579416f, -1.0921250582f, -1.0135740042f,
    -0.9202849865f, -0.8287050128f, -0.7374889851f, -0.6447759867f, -0.5590940118f, -0.4857139885f, -0.4110319912f,
    -0.3459700048f, -0.2851159871f, -0.2341620028f, -0.1870580018f, -0.1442500055f, -0.1107169986f, -0.0739680007f,
    -0.0365610011f, -0.0073290002f, 0.0203610007f, 0.0479039997f, 0.0751969963f, 0.0980999991f, 0.1220389977f,
    0.1458999962f, 0.1694349945f, 0.1970459968f, 0.2252430022f, 0.2556869984f, 0.2870100141f, 0.3197099864f,
    0.3525829911f, 0.3889069855f, 0.4334920049f, 0.4769459963f, 0.5204820037f, 0.5644530058f, 0.6122040153f,
    0.6685929894f, 0.7341650128f, 0.8032159805f, 0.8784040213f, 0.9566209912f, 1.0397069454f, 1.1293770075f,
    1.2211159468f, 1.3080279827f, 1.4024800062f, 1.5056819916f, 1.6227730513f, 1.7724959850f, 1.9430880547f,
    2.2903931141f};

}  // namespace orvex::nellymoser
