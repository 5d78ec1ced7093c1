#pragma once
// CFxScenePainter: paints the graphics of a scene space with QPainter through a world-to-device
// transformation. Curves are turned into device segments here (arcs flattened for their size
// in pixels) and drawn in batches of one pen; entities smaller than a pixel are drawn as one
// dot; text smaller than a few pixels is drawn as a bar; rays and construction lines are cut
// at the edges of the painted area, as are segments whose ends lie far outside it. Layers that are off or frozen are skipped.
#include "CFxScene.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QTransform>
#include <vector>

class CFxScenePainter
{
public:
  struct Options
  {
    QColor background = Qt::black;
    bool lineWeights = false;       // LWDISPLAY
    int defaultLineWeight = 25;     // LWDEFAULT, hundredths of a millimetre
    int pointMode = 0;              // PDMODE
    double pointSize = 0.0;         // PDSIZE: drawing units; 0 5% of the view's height, negative a percentage of it
    double viewHeight = 0.0;        // pixels (for PDSIZE 0 and below)
    double paperPixels = 0.0;       // on a sheet: pixels per millimetre of paper (lineweights grow with it); 0 in model space
    double lineWeightScale = 1.0;   // model space: lineweights shown this many times their size at 96 pixels per inch
    bool textAsText = false;        // text set as text (a PDF keeps it searchable), not as outlines
    bool fadeOutsideWorkingSet = false; // entities not in the working set drawn faded
    bool underlayFrames = true;     // underlays' frames drawn (PDFFRAME: 0 none, 1 on screen and paper, 2 on screen only)
    // The display flags of the entities that have any (CFxGsModel): highlighted ones are drawn
    // dashed, hidden ones not at all. Null: none has.
    const QHash<OdDbStub*, int>* displayFlags = nullptr;
  };
  struct Stats
  {
    std::size_t entities = 0;   // entities painted (not culled)
    std::size_t lines = 0;      // device segments drawn
    std::size_t dots = 0;
    std::size_t texts = 0;      // texts drawn as outlines
    std::size_t references = 0; // block references drawn through their lists
    bool referencesCut = false; // references past kMaxReferences were drawn as their boxes
  };
  // The most block references one painter draws through their lists: nested references can
  // repeat a small drawing's blocks billions of times; past this each is drawn as its box. A
  // reference within a block's list may draw an even share of what its list's reference had
  // left, and is drawn as its box when that cannot give each of its own references one.
  static constexpr std::size_t kMaxReferences = 200000;

  CFxScenePainter(QPainter& painter, const CFxLayerTable& layers, const Options& options);
  ~CFxScenePainter();

  // Every record of the space that meets the device area.
  void PaintSpace(const CFxScene::Space& space, const QTransform& worldToDevice, const QRectF& deviceArea);
  // Only the given records (drawing order is the caller's), those that meet the device area.
  void PaintRecords(const CFxScene::Space& space, const std::vector<std::uint32_t>& records,
                    const QTransform& worldToDevice, const QRectF& deviceArea);
  // One entity's graphics made apart from any scene (CFxGraphicsBuilder without display lists),
  // drawn as a record of a space is, in the pens of the painter's layer table: what the view
  // shows of an entity drawn over it for a moment (a drag).
  void PaintGraphics(const CFxEntityGraphics& graphics, const QTransform& worldToDevice, const QRectF& deviceArea);
  // Model space as each viewport of the sheet shows it, clipped by the viewport's box or its
  // outline, without the layers frozen in it; viewports that are off or on a hidden layer show
  // nothing. sheetToDevice is the sheet's transformation; the painter's clip is left at the area.
  void PaintViewports(const CFxScene::Space& sheet, const CFxScene::Space& model, const QTransform& sheetToDevice,
                      const QRect& deviceArea);
  // Layers not drawn besides those off or frozen (a viewport's own frozen layers); null: none.
  void SetHiddenLayers(const std::vector<std::uint16_t>* layers) { m_hidden = layers; }
  // Draws what is still batched; the painter is then free for other drawing.
  void Flush();

  const Stats& GetStats() const { return m_stats; }
  // When set, every segment and dot drawn is also appended here (measurements).
  void SetRecorder(std::vector<QLineF>* lines, std::vector<QPointF>* dots)
  {
    m_recordLines = lines;
    m_recordDots = dots;
  }

private:
  void PaintRecord(const CFxScene::Space& space, const CFxScene::Record& r, const QTransform& t, const QRectF& deviceArea);
  // The device area and transformation of the entity painted now (t must outlive its painting).
  void Place(const QTransform& t, const QRectF& deviceArea);
  // Runs whose starts point into points and texts (a record's in its space, or a block's list);
  // in a list, share is how many references each reference among the runs may draw.
  void PaintRuns(const CFxEntityGraphics::Run* runs, const CFxEntityGraphics::Run* runsEnd, const QPointF* points,
                 const CFxEntityGraphics::Text* texts, std::size_t textCount, const CFxBlockGraphics* lists, const QTransform& t,
                 const QRectF& deviceArea, int depth, double share = 0.0);
  // A kReference run: its block's list through the reference's transformation and t.
  void PaintReference(const CFxEntityGraphics::Run& run, const QPointF* pts, const CFxBlockGraphics* lists,
                      const QTransform& t, const QRectF& deviceArea, int depth);
  bool SetPen(const CFxEntityGraphics::Run& run);
  // The pen of the first visible run, looking into references' lists (at most budget runs in
  // all); false when none is found.
  bool SetFirstPen(const CFxEntityGraphics::Run* runs, const CFxEntityGraphics::Run* runsEnd, const QPointF* points,
                   const CFxBlockGraphics* lists, int depth, int& budget);
  void Line(const QPointF& a, const QPointF& b);
  // The segment of world points w0, w1 whose device points are a, b.
  void Segment(const QPointF& w0, const QPointF& w1, const QPointF& a, const QPointF& b);
  // Loops of points (ended by NaN points) through t, filled by the even-odd rule with brush.
  void FillLoops(const QPointF* pts, std::uint32_t count, const QTransform& t, const QBrush& brush);
  void PointMark(const QPointF& at);
  // A filled outline of device points reaching far outside the area is cut to the area (with a
  // margin), as lines are, before it is filled: the paint engines cannot hold its far points.
  // False when no part of it is left; non-finite points leave nothing.
  bool CutToArea(std::vector<QPointF>& outline);

  QPainter& m_painter;
  const CFxLayerTable& m_layers;
  Options m_options;
  Stats m_stats;
  std::vector<QLineF> m_lines;
  std::vector<QPointF> m_dots;
  QRgb m_color = 0;
  bool m_fade = false;              // the record painted now is drawn faded
  bool m_highlight = false;         // the record painted now is highlighted (dashed)
  bool m_dashed = false;            // the pen set is dashed
  int m_width = -1;
  std::vector<QLineF>* m_recordLines = nullptr;
  std::vector<QPointF>* m_recordDots = nullptr;
  std::vector<QPointF> m_scratch;
  std::vector<QPointF> m_cut;    // the other buffer of an outline being cut
  std::vector<QPointF> m_flat;   // the points of a polyline kept with its bulges
  const std::vector<std::uint16_t>* m_hidden = nullptr;
  QTransform m_scaleOf { 0, 0, 0, 0, 0, 0 };   // the transformation m_scale was worked out for
  double m_scale = 1.0;
  QRectF m_area;                 // the device area of the record painted now
  const QTransform* m_toDevice = nullptr;   // its world-to-device transformation
  double m_allowance = 0.0;   // the references the reference drawn next within a list may draw
};
