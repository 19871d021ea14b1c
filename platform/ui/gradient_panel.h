#pragma once

#include <QWidget>
#include <cstdint>

namespace platform::ui {

inline constexpr int kGradientNone = 0;
inline constexpr int kGradientDiagonal = 5;

// A window's background panel. With the diagonal gradient the fill colour lies at the top-left corner, the
// end colour at the bottom-right corner and the even mix at the other two corners, drawn as two triangles.
class GradientPanel : public QWidget {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent = nullptr);
    void SetColours(int32_t fill, int32_t gradientEnd, int gradientType); // 0xBBGGRR, -1 none
    int32_t Fill() const { return fill_; }
    int32_t GradientEnd() const { return end_; }
    int GradientType() const { return type_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t fill_ = -1;
    int32_t end_ = -1;
    int type_ = kGradientNone;
};

} // namespace platform::ui
