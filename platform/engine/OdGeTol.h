#pragma once
// Tolerance of geometric comparisons: points are equal within equalPoint, vectors within
// equalVector.

class OdGeTol
{
public:
  OdGeTol(double t = 1.0e-10) : m_vector(t), m_point(t) {}
  OdGeTol(double tVector, double tPoint) : m_vector(tVector), m_point(tPoint) {}
  double equalPoint() const { return m_point; }
  double equalVector() const { return m_vector; }
  void setEqualPoint(double t) { m_point = t; }
  void setEqualVector(double t) { m_vector = t; }

private:
  double m_vector;
  double m_point;
};

class OdGeContext
{
public:
  // The engine's default tolerance (1e-10 for points and vectors).
  static OdGeTol gTol;
  static OdGeTol gZeroTol;
};

#ifndef OdaPI
#define OdaPI 3.14159265358979323846
#define OdaPI2 (OdaPI / 2.0)
#define Oda2PI (OdaPI * 2.0)
#endif
