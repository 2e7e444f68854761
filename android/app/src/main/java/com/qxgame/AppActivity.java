package com.qxgame;

import org.libsdl.app.SDLActivity;

// The game's activity: SDL2's, loading the game's native library after SDL's. Its static
// configuration calls are the ones the game's facade makes on "com.qxgame.AppActivity".
public class AppActivity extends SDLActivity {
    static AppActivity current;

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "slingball"};
    }

    @Override
    protected void onCreate(android.os.Bundle savedInstanceState) {
        current = this;
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    // Ad configuration of the "android_avidly" channel: this build has no such network; the
    // game asks only on that channel (GetChannel answers "android_googleplay").
    public static void InitAvidlyAdConfigWithGameAccountId(String gameAccountId, boolean completeTask,
                                                           int isPaid, String a, String b, int c) {
    }

    public static String GetAvidlyAdConfigWithPlacementID(String placementID) {
        return "";
    }
}
