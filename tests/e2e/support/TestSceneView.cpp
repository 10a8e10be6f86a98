/*
 * Turns world points into pixels with the camera placed at the test scene's eye, and finds where
 * an object of that scene stands; a position from the lookup can go straight into the projection.
 */
#include "TestSceneView.h"

#include "core/GameSettings.h"
#include "core/NMath.h"
#include "graphics/Camera.h"
#include "graphics/TestScene.h"

#include <gtest/gtest.h>

namespace KovE2e
{
SPixel ProjectInTestScene(const NMath::Vector3& point, int width, int height)
{
    InitGlobalSettings();
    g_Settings.fFOV = 0.7853982f; // KOV.ini
    NGraphics::CCamera camera;
    camera.SetPosition(NGraphics::TestSceneEye());
    camera.Pitch = NGraphics::TestScenePitch();
    camera.Aspect = float(width) / float(height);
    camera.UpdateView();
    NMath::Matrix projection;
    camera.SetProjection(projection);
    const NMath::Vector3 ndc =
        NMath::TransformCoord(point, NMath::Multiply(camera.View, projection));
    // Pixel rows count downwards, so y is turned over: at 800 x 600, ndc (0, 0) gives (400, 300)
    // and ndc (-1, 1) gives (0, 0).
    return {int((ndc.x + 1.0f) * 0.5f * float(width)), int((1.0f - ndc.y) * 0.5f * float(height))};
}

NMath::Vector3 TestScenePlaceOf(const std::string& definition)
{
    for (const NGraphics::STestSceneObject& object : NGraphics::TestSceneObjects())
    {
        if (definition == object.definition)
        {
            return object.position;
        }
    }
    ADD_FAILURE() << definition << " is not in the test scene";
    return {};
}
} // namespace KovE2e
