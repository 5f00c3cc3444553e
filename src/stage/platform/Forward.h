#pragma once

// Declarations of the seams to the outside world, for headers that only name them.
namespace stage {

class Analytics;
class AnalyticsProvider;
class AnalyticsTracker;
class AtomicFile;
class FacebookClient;
class AtomicFilePair;
class FileHandle;
class FileReader;
class KeyValueStore;
class LocationChangeEvent;
class NativeTextInput;
class NativeTextInputFactory;
class NativeView;
class NativeViews;
class Platform;
class TextEntryRules;
class UrlLauncher;
class WebView;
class XmlReader;
class XmlWriter;

} // namespace stage
