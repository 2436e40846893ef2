#pragma once

class QWidget;

namespace vantrel {

// Gives the window the desktop's sans-serif font at the largest size, from about 8 points
// down, at which every caption fits the fixed size of its control.
void FitCaptionFont(QWidget* window);

// Moves the controls of each group box down by as much as the style draws its title and frame
// lower than the layout's offsets allow for, so that no control crosses the frame's top line.
void ClearGroupBoxTitles(QWidget* window);

// Places the window in the middle of the primary screen's free area.
void CentreOnScreen(QWidget* window);

// Centres the window now and again each time it is shown, wherever it was moved meanwhile.
void CentreAtEveryShow(QWidget* window);

// A label that must end before the control beside it takes part in the fit with this room.
void SetCaptionRoom(QWidget* label, int width);

}  // namespace vantrel
