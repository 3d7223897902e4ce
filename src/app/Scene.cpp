#include "app/Scene.h"

#include "app/ErrorScreen.h"
#include "app/Settings.h"
#include "base/DataFiles.h"

#include <GL/gl.h>

// Every construction value below is a literal: these objects are built before main, in another
// translation unit than the settings, so they must not read them here.
const Vector3d BALLOON_START(250.0, -1750.0, 500.0);

World world(Rect3d(Vector3d(-10000.0, -10000.0, -10000.0), Vector3d(10000.0, 10000.0, 10000.0)),
            Rect3d(Vector3d(-2500.0, -2500.0, -200.0), Vector3d(2500.0, 2500.0, 0.0)), 10, 10);
Balloon balloon(50.0, BALLOON_START);
ObjectSet objects;
Camera camera;

Camera startCamera() {
    // The view starts four times farther out than its base distance; from version 2 the
    // automatic zoom then closes in on the balloon.
    const float aspect = static_cast<float>(winWidth) / static_cast<float>(winHeight);
    Camera start(balloon.position, 315.0, 35.0, 2000.0, 30.0f, aspect, 50.0f, 100000.0f);
    start.setTrueDistance(4.0 * start.baseDistance);
    return start;
}

void init() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    // The obstacles are read in every version, so a missing file stops every version alike.
    // A failure on the way says what to try about the file it was reading (app/ErrorScreen).
    const std::string objectsPath = objectsFilePath();
    setErrorAdvice(objectsFileAdvice(objectsPath));
    objects.readObjects(objectsPath);
    world.initializeLighting();

    camera = startCamera();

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

bool insideSky(const Vector3d& point) {
    const Rect3d& sky = world.box.bounds;
    // Written so that a coordinate that is not a number fails every test.
    return point.x >= sky.lo.x && point.x <= sky.hi.x && point.y >= sky.lo.y && point.y <= sky.hi.y &&
           point.z >= sky.lo.z && point.z <= sky.hi.z;
}

bool insideSolidBoard(const Vector3d& point) {
    const Rect3d& board = world.ground;
    // Only a board without gaps is solid; which boards have them, the board's grid knows.
    return !world.grid().checkerboard && point.x > board.lo.x && point.x < board.hi.x &&
           point.y > board.lo.y && point.y < board.hi.y && point.z > board.lo.z && point.z < board.hi.z;
}

void respawnBalloon() { balloon = Balloon(balloon.radius, BALLOON_START); }
