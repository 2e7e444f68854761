package com.qxgame;

// The host activity's configuration calls as the JNI tests see them.
public class AppActivity {
    public static void InitAvidlyAdConfigWithGameAccountId(String account, boolean completeTask, int isPaid,
                                                           String a, String b, int c) {
        UBridge.recordFor("AppActivity", "InitAvidlyAdConfigWithGameAccountId", UBridge.text(account),
                       "bool " + completeTask, "int " + isPaid, UBridge.text(a), UBridge.text(b), "int " + c);
    }

    public static String GetAvidlyAdConfigWithPlacementID(String placementID) {
        UBridge.recordFor("AppActivity", "GetAvidlyAdConfigWithPlacementID", UBridge.text(placementID));
        return "{\"unit\": \"reward-1\", \"cap\": 3}";
    }
}
