#include "app/Scene.h"

#include "app/window/ErrorScreen.h"
#include "app/Settings.h"
#include "base/DataFiles.h"
#include "render/Renderer.h"

// Every construction value below is a literal or a constant of one: these objects are built
// before main, in another translation unit than the settings, so they must not read them here.
World world(SKY_BOX_BOUNDS, BOARD_BOUNDS, BOARD_SQUARES, BOARD_SQUARES);
Balloon balloon(50.0, BALLOON_START);
ObjectSet objects;
Camera camera;

StepScene sceneGlobals() {
    StepScene scene;
    scene.world = &world;
    scene.balloon = &balloon;
    scene.objects = &objects;
    scene.camera = &camera;
    scene.speedupFactor = &speedupFactor;
    scene.isPaused = &isPaused;
    scene.overlayShown = &overlayShown;
    return scene;
}

Camera startCamera() {
    // The view starts four times farther out than its base distance; from version 2 the
    // automatic zoom then closes in on the balloon.
    const float aspect = static_cast<float>(winWidth) / static_cast<float>(winHeight);
    Camera start(balloon.position, 315.0, 35.0, 2000.0, 30.0f, aspect, 50.0f, 100000.0f);
    start.setTrueDistance(4.0 * start.baseDistance);
    return start;
}

void initScene() {
    // The obstacles are read in every version, so a missing file stops every version alike.
    // A failure on the way says what to try about the file it was reading (app/window/ErrorScreen).
    const std::string objectsPath = objectsFilePath();
    setErrorAdvice(objectsFileAdvice(objectsPath));
    objects.readObjects(objectsPath);
    setErrorAdvice("");
    camera = startCamera();
}

void setViewSize(int width, int height) {
    winWidth = width;
    winHeight = height;
    // A window of no height (minimised on some systems) has no aspect ratio: keep the last one.
    if (height > 0) {
        camera.aspect = static_cast<float>(width) / static_cast<float>(height);
    }
}

void init() {
    const Renderer& r = renderer();
    r.clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    r.enable(Capability::Normalize);
    r.enable(Capability::DepthTest);
    r.depthFunc(Compare::LessEqual);
    r.shadeModel(true);
    r.nicestPerspective();

    initScene();
    world.initializeLighting();

    if (doSkyBox) {
        // Named as the program looks for it: the loader's own lines say where it was looked for.
        setErrorAdvice(skyImageAdvice(textureSkyBoxName + ".bmp"));
        world.skyBoxEnableSingle();
        world.loadTextures(textureSkyBoxName, BMP);
    }
    setErrorAdvice("");
}

std::string objectsFilePath() { return obstFileFromOption ? obstFileName : findDataFile(obstFileName); }

// The sky box loads its one image as this BMP (SkyBox::loadTextures with a single image).
std::string skyImagePath() { return findDataFile(textureSkyBoxName + ".bmp"); }

bool insideSky(const Vector3d& point) { return insideSky(world, point); }

bool insideSolidBoard(const Vector3d& point) { return insideSolidBoard(world, point); }

void respawnBalloon() { respawnBalloon(balloon); }
