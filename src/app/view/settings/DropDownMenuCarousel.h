#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <QStringList>
#include <memory>
#include <vector>

class DraggableVerticalContainer;

// The list from which the settings form takes one part of the birthday: it
// fades in over the form with a row per choice in a drag-scrolled list, and a
// tap on a row dispatches "setting_screen_date_event" on the picker with
// {"fieldType": the date part, "data": the row's text} and fades out. The Back
// key fades it out with nothing chosen. HIDDEN is dispatched on the picker once
// it has faded out. A picker is used once; the form makes a new one for each
// date part it opens.
class DropDownMenuCarousel : public stage::Sprite {
public:
    static inline const double SHOW_DURATION = 0.5;
    static inline const double HIDE_DURATION = 0.4;
    static inline const QString HIDDEN = QStringLiteral("datePickerHidden");

    DropDownMenuCarousel();
    ~DropDownMenuCarousel() override;

    // Builds the rows and the list for the choices, then shows the picker.
    void init(const QStringList& data, const QString& fieldType);
    void show();
    void hide();
    void dispose();

    const QString& fieldType() const { return _fieldType; }
    // The choice rows in order (without the hidden row that ends the list).
    const std::vector<std::shared_ptr<stage::MovieClip>>& rows() const { return m_rows; }
    const std::shared_ptr<DraggableVerticalContainer>& list() const { return m_list; }

protected:
    void onAddedToStage() override;

private:
    std::shared_ptr<stage::MovieClip> makeRow(const QString& choice, double y) const;
    void onRowTap(const QString& choice);
    // While open, the picker hears keys before the rest of the app.
    void takeKeys();
    void releaseKeys();

    QStringList _data;
    QString _fieldType;
    std::vector<std::shared_ptr<stage::MovieClip>> m_rows;
    // Holds the rows at their places, so the list's stacking leaves them there.
    std::shared_ptr<stage::Sprite> m_content;
    std::shared_ptr<DraggableVerticalContainer> m_list;
    std::vector<stage::Subscription> m_rowTaps;
    // From show() until a choice or the Back key starts the fade-out.
    bool m_open = false;
    stage::Subscription m_backKey;
};
