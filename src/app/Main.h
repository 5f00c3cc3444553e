#pragma once

#include "stage/display/Sprite.h"
#include "stage/text/Forward.h"

#include <QRectF>
#include <any>
#include <memory>

class ViewController;
class ConfigurationData;

// The app's entry object: fixes the device size and layout scale, refuses
// landscape, and brings the app up in a fixed order once it is on the display.
class Main : public stage::Sprite {
public:
    // The device's screen as a portrait rectangle, set once on the display.
    static inline QRectF deviceSize;
    // Every layout length is multiplied by it: the shorter side / 480, or the longer
    // side / 800 where that is less (a screen wider than 3:5), so the design fits whole.
    static inline double appScale = 1;
    // The design size of every layout.
    static inline const QRectF guiSize { 0, 0, 480, 800 };
    // Where the design stands on the screen: guiSize scaled by appScale, centred
    // across, at the top down to 16:9 and lower by half of what a taller screen
    // adds beyond 16:9. The whole screen on a 480x800 one.
    static QRectF guiFrame();
    // Art that the design lays along its bottom (the hills, the form's ground), in a
    // parent scaled by appScale, goes down as far as the frame stands lower: on a
    // screen taller than 16:9 the white or sky added above the content is matched below it.
    static void lowerWithFrame(stage::DisplayObject& ground);
    // A full-screen background scaled by appScale where the frame stands, its margins
    // covering the rest of the screen; its hills, where it has them, lowered with the frame.
    static void placeBackground(stage::Container& background);
    // A background's hills, where it has them, lowered with the frame (placeBackground does it).
    static void lowerHills(stage::Container& background);
    // The debug text panel (and no tracking); a build switch, off in the shipped app.
    static const bool debug;

    Main();
    ~Main() override;

    const std::shared_ptr<ViewController>& viewController() const { return _viewController; }

    // The full-screen message shown when the catalogue cannot be loaded.
    static inline const QString CATALOGUE_FAILURE_TEXT = QStringLiteral("Sorry, Bumblekin could not load its activities. Please reinstall the app.");

protected:
    // Fixes the device size and scale and starts loading.
    void onFirstAddedToStage() override;

private:
    void onConfigurationDataReady();
    void onApplicationDataReady();
    void onDebugText(const std::any& data);
    void showCatalogueFailure(const QString& reason);

    std::shared_ptr<ViewController> _viewController;
    std::shared_ptr<stage::TextField> _debugField;
    stage::Subscription m_orientation;
    stage::Subscription m_configurationReady;
    stage::Subscription m_applicationReady;
    stage::Subscription m_debugText;
};
