#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <functional>

namespace sonalto::ui {

// Opens an address; above kOpenSucceededAbove means it opened (OpenUrl, or a stand-in in tests).
using UrlOpener = std::function<int(const QString& address)>;

// A text that opens an address when clicked: blue until it has been opened, purple after, red
// under the mouse, with the pointing hand and the address as its tooltip. Only the text itself
// reacts: the label is fitted to it. A failed open beeps and says why.
class CHyperlinkCtrl : public QLabel {
    Q_OBJECT

  public:
    enum Underline { UnderlineWhenOver = -1, UnderlineNever = 0, UnderlineAlways = 1 };

    static const QColor kLinkColour;
    static const QColor kVisitedColour;
    static const QColor kHoverColour;

    // The address is the text until one is set.
    explicit CHyperlinkCtrl(const QString& text, QWidget* parent = nullptr);

    QString url() const { return url_; }
    void SetUrl(const QString& url);
    int underline() const { return underline_; }
    void SetUnderline(int mode);
    void SetColours(const QColor& link, const QColor& visited, const QColor& hover);
    // Whether the label is kept to the size of its text (on by default).
    void SetFitToText(bool fit);
    void SetOpener(UrlOpener opener);

    bool visited() const { return visited_; }
    bool over() const { return over_; }
    QColor textColour() const;
    bool textUnderlined() const { return font().underline(); }
    // Opens the address, as a click does.
    void Activate() { Open(); }

  signals:
    void opened();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void SetOver(bool over);
    void UpdateLook();
    void FitToText();
    void Open();

    QString url_;
    int underline_ = UnderlineWhenOver;
    bool fitToText_ = true;
    bool over_ = false;
    bool visited_ = false;
    bool updatingLook_ = false;
    QColor link_ = kLinkColour;
    QColor visitedColour_ = kVisitedColour;
    QColor hover_ = kHoverColour;
    UrlOpener opener_;
};

}  // namespace sonalto::ui
