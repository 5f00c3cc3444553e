#pragma once

#include <QImage>
#include <QRect>
#include <cstdlib>

// How many pixels of an area of the image pass a test on their colour.
template <typename Test>
int countPixels(const QImage &image, QRect area, Test test) {
  int count = 0;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      count += test(image.pixel(x, y)) ? 1 : 0;
  return count;
}

// Whether a pixel is of about that colour: no channel 24 or more apart.
inline bool nearColour(QRgb pixel, QRgb colour) {
  return std::abs(qRed(pixel) - qRed(colour)) < 24 &&
         std::abs(qGreen(pixel) - qGreen(colour)) < 24 &&
         std::abs(qBlue(pixel) - qBlue(colour)) < 24;
}

inline bool isRed(QRgb p) {
  return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
}

inline bool isBlue(QRgb p) {
  return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

inline bool isBright(QRgb p) {
  return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

template <typename Test> int countPixels(const QImage &image, Test test) {
  return countPixels(image, image.rect(), test);
}
