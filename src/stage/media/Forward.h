#pragma once

// Declarations of images, JPEG and cameras, for headers that only name them.
namespace stage {

class Camera;
class CameraProvider;
class Cameras;
class ImageQueue;
class JpegCodec;
class SyntheticCamera;
class SyntheticCameraProvider;

} // namespace stage
