#pragma once
// CFxImages: a list of images that a document's add-on interface object keeps for the add-on
// dialogs (the images their tiles show are registered here and addressed by index).
#include <QImage>

#include <vector>

class CFxImages
{
public:
  // Appends the image; its index.
  int Add(const QImage& image)
  {
    m_images.push_back(image);
    return int(m_images.size()) - 1;
  }
  int GetCount() const { return int(m_images.size()); }
  // The image at the index; null outside the list.
  const QImage* Get(int index) const
  {
    return index >= 0 && index < GetCount() ? &m_images[std::size_t(index)] : nullptr;
  }
  void Clear() { m_images.clear(); }

private:
  std::vector<QImage> m_images;
};
